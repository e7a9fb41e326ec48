/*
 * Checks, before SDL starts its video, whether a display named by the environment answers.
 * whyNoDisplay returns nothing at once when SDL_VIDEODRIVER is set to a non-empty value or
 * WAYLAND_SOCKET is set at all. Otherwise it tries DISPLAY by opening and closing an Xlib
 * connection, then the Wayland socket by connecting to it. Each display that a variable named and
 * that did not answer is joined into one message.
 */
#include "host/DisplayProbe.h"

#include <X11/Xlib.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <vector>

namespace host {

namespace {

// Keeps an unset variable (nullopt) apart from one set to empty text; callers test for both.
std::optional<std::string> variable(const char* name)
{
    const char* value = std::getenv(name);
    if (!value)
        return std::nullopt;
    return std::string(value);
}

bool x11Answers(const std::string& name)
{
    Display* display = XOpenDisplay(name.c_str());
    if (!display)
        return false;
    XCloseDisplay(display);
    return true;
}

bool socketAnswers(const std::string& path)
{
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    // The path must leave room for the terminating zero, which the zero-filled address supplies;
    // an empty or too long path counts as no answer rather than being cut short.
    if (path.empty() || path.size() >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.data(), path.size());
    int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return false;
    // A successful connect means something listens there; the socket is closed either way.
    bool answered = ::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) == 0;
    ::close(fd);
    return answered;
}

}

std::optional<std::string> DisplayProbe::whyNoDisplay()
{
    if (auto driver = variable("SDL_VIDEODRIVER"); driver && !driver->empty())
        return std::nullopt;
    // A compositor that started the process hands it a connection of its own.
    if (variable("WAYLAND_SOCKET"))
        return std::nullopt;

    std::vector<std::string> tried;
    auto x11 = variable("DISPLAY").value_or("");
    if (!x11.empty()) {
        if (x11Answers(x11))
            return std::nullopt;
        tried.push_back(x11 + " (DISPLAY)");
    }
    // As the Wayland library looks: "wayland-0" when the variable is unset, a path as it
    // stands, any other name in XDG_RUNTIME_DIR.
    auto wayland = variable("WAYLAND_DISPLAY");
    std::string name = wayland.value_or("wayland-0");
    auto runtime = variable("XDG_RUNTIME_DIR").value_or("");
    // Example: WAYLAND_DISPLAY unset and XDG_RUNTIME_DIR=/run/u gives a try of /run/u/wayland-0,
    // which is not listed in the message when it fails.
    bool absolute = !name.empty() && name.front() == '/';
    if (!name.empty() && (absolute || !runtime.empty()) && socketAnswers(absolute ? name : runtime + "/" + name))
        return std::nullopt;
    if (wayland && !wayland->empty())
        tried.push_back(*wayland + (absolute || !runtime.empty() ? " (WAYLAND_DISPLAY)" : " (WAYLAND_DISPLAY; XDG_RUNTIME_DIR is not set)"));

    if (tried.empty())
        return std::string("no display: neither DISPLAY nor WAYLAND_DISPLAY is set");
    // Example: DISPLAY=:1 and WAYLAND_DISPLAY=w both failing give "cannot open display :1
    // (DISPLAY) or w (WAYLAND_DISPLAY)".
    std::string why = "cannot open display " + tried.front();
    for (std::size_t i = 1; i < tried.size(); ++i)
        why += " or " + tried[i];
    return why;
}

}
