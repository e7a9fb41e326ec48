#pragma once

#include "host/ServiceConsole.h"
#include "tests/e2e/ShotImage.h"
#include "tests/support/TestApp.h"
#include "tools/standin-server/standin/StandinServer.h"

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>

// The whole app on the manual clock, talking over loopback HTTP to a stand-in server
// of its own (a free port, a fresh data folder), driven by the headless host's script
// runner with its service console answering for the outside services.
class AppAgainstStandin : public ::testing::Test {
protected:
    static constexpr ShotImage::Rgb barColour { 251, 75, 12 };
    static constexpr ShotImage::Rgb tabTint { 250, 75, 12 };
    static constexpr double shotScale = 2;

    void SetUp() override;
    void TearDown() override;

    // Starts the app as the headless host does, on a first run.
    void launch();
    // Plays script lines; fails with the runner's reason and the steps played.
    ::testing::AssertionResult play(const std::string& script);
    // From the first-run guide to the SMS code typed in on the binding screen.
    ::testing::AssertionResult fillInRegistration(const std::string& phone, const std::string& password);
    // The whole registration, skipping the invitation code: ends on the login screen.
    ::testing::AssertionResult registerAccount(const std::string& phone, const std::string& password);
    ::testing::AssertionResult logIn(const std::string& phone, const std::string& password);

    std::string serverURL() const;
    std::string shotsDirectory() const;
    std::unique_ptr<ShotImage> readShot(const std::string& name) const;
    bool showsText(const std::string& text) const;
    std::string lastSmsCode() const { return m_console ? m_console->lastSmsCode() : std::string(); }

    testing_support::TestApp m_app;
    std::string m_root; // the temporary folder of the home, the server's data and the shots
    std::unique_ptr<standin::StandinServer> m_server;
    std::unique_ptr<host::ServiceConsole> m_console;
    std::ostringstream m_log;
};
