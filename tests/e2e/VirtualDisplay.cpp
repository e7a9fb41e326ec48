/*
 * Starts Xvfb as a child process, learns its display number through a pipe, and can run openbox on
 * it, waiting until openbox sets its check property on the root window. closeWindow() opens its
 * own short connection for each request. freeze() stops the server; stop() resumes it before
 * ending the manager and then the server. Any step that fails leaves its reason in m_problem, and
 * m_number stays -1 until a number has been read.
 */
#include "tests/e2e/VirtualDisplay.h"

#include <cerrno>
#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#ifdef TALLOWICK_DESKTOP
#include <X11/Xlib.h>
#endif

using testing_support::ChildProcess;

VirtualDisplay::VirtualDisplay()
{
    int ready[2];
    // O_CLOEXEC keeps both ends out of unrelated children; Xvfb is told the write end's number on
    // its command line.
    if (pipe2(ready, O_CLOEXEC) != 0) {
        m_problem = "no pipe";
        return;
    }
    // -displayfd: the server takes the first free number and writes it there once it
    // accepts clients.
    m_server = std::make_unique<ChildProcess>(std::vector<std::string> { "Xvfb", "-displayfd", std::to_string(ready[1]),
                                                  "-screen", "0", "1280x1280x24", "-nolisten", "tcp" },
        std::vector<std::string> {}, ready[1]);
    // With the write end closed here, the read below sees end of file as soon as Xvfb exits
    // without writing, rather than waiting out the poll.
    close(ready[1]);
    if (!m_server->started()) {
        m_problem = "Xvfb is not installed (Debian's xvfb package)";
        close(ready[0]);
        return;
    }
    std::string number;
    pollfd readable { ready[0], POLLIN, 0 };
    // The number may arrive in several pieces, so reading goes on until its newline; each wait
    // lasts at most ChildProcess::patience.
    while (number.find('\n') == std::string::npos) {
        int got = poll(&readable, 1, static_cast<int>(ChildProcess::patience.count()));
        if (got < 0 && errno == EINTR)
            continue;
        char buffer[16];
        // A poll timeout (0) or error ends the loop as if the pipe had closed.
        ssize_t read = got > 0 ? ::read(ready[0], buffer, sizeof buffer) : 0;
        if (read <= 0)
            break;
        number.append(buffer, static_cast<std::size_t>(read));
    }
    close(ready[0]);
    if (number.find('\n') == std::string::npos) {
        m_problem = "Xvfb named no display: " + m_server->errors();
        return;
    }
    // std::stoi reads the leading digits, so "1\n" gives display 1 and isRunning() becomes true.
    m_number = std::stoi(number);
}

VirtualDisplay::~VirtualDisplay()
{
    stop();
}

void VirtualDisplay::stop()
{
    // A server stopped by freeze() would not act on SIGTERM until continued, and waitForExit()
    // would then wait on it.
    if (m_server)
        m_server->signal(SIGCONT);
    // The manager goes first, while its display still exists.
    if (m_manager) {
        m_manager->signal(SIGTERM);
        m_manager->waitForExit();
        m_manager.reset();
    }
    // Null when the constructor failed, or after an earlier stop(), which makes a second call
    // harmless.
    if (!m_server)
        return;
    m_server->signal(SIGTERM);
    m_server->waitForExit();
    m_server.reset();
}

::testing::AssertionResult VirtualDisplay::freeze()
{
    if (!m_server)
        return ::testing::AssertionFailure() << "no X server to stop";
    // Stopped before the test goes on, so that no request sent after this is answered.
    return m_server->stop();
}

bool VirtualDisplay::startWindowManager(const std::string& directory)
{
#ifdef TALLOWICK_DESKTOP
    if (!isRunning())
        return false;
    // Its own settings (none: Debian's defaults) and cache, whatever the user's are.
    m_manager = std::make_unique<ChildProcess>(std::vector<std::string> { "openbox", "--sm-disable" },
        std::vector<std::string> { "DISPLAY=" + name(), "HOME=" + directory, "XDG_CONFIG_HOME=" + directory + "/config",
            "XDG_CACHE_HOME=" + directory + "/cache" });
    if (!m_manager->started()) {
        m_problem = "openbox is not installed (Debian's openbox package)";
        return false;
    }
    // It names its check window on the root once it has taken the screen over; a window
    // mapped before would be taken over while SDL waits for it to show.
    Display* display = XOpenDisplay(name().c_str());
    if (!display) {
        m_problem = "cannot connect to " + name();
        return false;
    }
    Window root = DefaultRootWindow(display);
    // Property changes on the root now arrive as events, which is what wakes the poll below.
    XSelectInput(display, root, PropertyChangeMask);
    Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    auto managing = [&] {
        Atom type = None;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        bool found = XGetWindowProperty(display, root, check, 0, 1, False, AnyPropertyType, &type, &format, &items, &after, &data) == Success
            && items > 0;
        if (data)
            XFree(data);
        return found;
    };
    auto deadline = std::chrono::steady_clock::now() + ChildProcess::patience;
    // Checked once before waiting, in case openbox set the property before the event selection
    // took effect.
    bool ready = managing();
    while (!ready && std::chrono::steady_clock::now() < deadline) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        pollfd readable { ConnectionNumber(display), POLLIN, 0 };
        // The added millisecond keeps a remainder under 1 ms, which would truncate to 0, from
        // turning into a poll that returns at once.
        poll(&readable, 1, static_cast<int>(left.count()) + 1);
        // The events matter only as wake-ups; draining them lets the next poll block until new
        // data arrives.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
        }
        ready = managing();
    }
    XCloseDisplay(display);
    if (!ready)
        m_problem = "openbox did not take the screen over: " + m_manager->errors();
    return ready;
#else
    (void)directory;
    m_problem = "built without X11";
    return false;
#endif
}

bool VirtualDisplay::closeWindow(unsigned long window) const
{
#ifdef TALLOWICK_DESKTOP
    Display* display = XOpenDisplay(name().c_str());
    if (!display)
        return false;
    // Zeroed so that every field not set below goes out as zero.
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    // A nonzero status only means the event was sent, not that the window has closed; XSync makes
    // the server take it before the connection closes.
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0;
#else
    (void)window;
    return false;
#endif
}
