#include "tests/e2e/VirtualDisplay.h"

#include <cerrno>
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
    if (pipe2(ready, O_CLOEXEC) != 0) {
        m_problem = "no pipe";
        return;
    }
    // -displayfd: the server takes the first free number and writes it there once it
    // accepts clients.
    m_server = std::make_unique<ChildProcess>(std::vector<std::string> { "Xvfb", "-displayfd", std::to_string(ready[1]),
                                                  "-screen", "0", "1280x1280x24", "-nolisten", "tcp" },
        std::vector<std::string> {}, ready[1]);
    close(ready[1]);
    if (!m_server->started()) {
        m_problem = "Xvfb is not installed (Debian's xvfb package)";
        close(ready[0]);
        return;
    }
    std::string number;
    pollfd readable { ready[0], POLLIN, 0 };
    while (number.find('\n') == std::string::npos) {
        int got = poll(&readable, 1, static_cast<int>(ChildProcess::patience.count()));
        if (got < 0 && errno == EINTR)
            continue;
        char buffer[16];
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
    m_number = std::stoi(number);
}

VirtualDisplay::~VirtualDisplay()
{
    stop();
}

void VirtualDisplay::stop()
{
    if (!m_server)
        return;
    m_server->signal(SIGTERM);
    m_server->waitForExit();
    m_server.reset();
}

bool VirtualDisplay::closeWindow(unsigned long window) const
{
#ifdef TALLOWICK_DESKTOP
    Display* display = XOpenDisplay(name().c_str());
    if (!display)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
    event.xclient.data.l[1] = CurrentTime;
    Status sent = XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    XCloseDisplay(display);
    return sent != 0;
#else
    (void)window;
    return false;
#endif
}
