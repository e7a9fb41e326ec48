#pragma once

#include "tests/support/ChildProcess.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

// An X server of the test's own: Debian's Xvfb on a display number it finds free,
// 1280x1280 so that a window at twice the phone's size fits. Gone with the object.
class VirtualDisplay {
public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    bool isRunning() const { return m_number >= 0; }
    // Why it did not start.
    const std::string& problem() const { return m_problem; }
    // ":N", and the environment entry that puts a child process on it.
    std::string name() const { return ":" + std::to_string(m_number); }
    std::vector<std::string> environment() const { return { "DISPLAY=" + name() }; }

    // Starts Debian's openbox on the display, its settings and log in `directory`, and
    // waits until it manages the screen. False, with the problem said, when it did not.
    bool startWindowManager(const std::string& directory);

    // Asks the window to close as a window manager's close button does (WM_DELETE_WINDOW).
    bool closeWindow(unsigned long window) const;
    // Stops the server without closing it (SIGSTOP): whoever is on it waits for answers
    // that do not come, till stop(). Fails, saying why, when the server did not stop.
    ::testing::AssertionResult freeze();
    // Ends the server: whoever is on it loses the display.
    void stop();

private:
    std::unique_ptr<testing_support::ChildProcess> m_server;
    std::unique_ptr<testing_support::ChildProcess> m_manager;
    int m_number { -1 };
    std::string m_problem;
};
