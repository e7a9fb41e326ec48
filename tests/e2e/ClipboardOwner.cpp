/*
 * Acts as another X11 client that owns CLIPBOARD. The constructor connects, makes a 1×1 window and
 * claims the selection. Each later call reads the connection's events through pump, which hands
 * each event to take. take queues selection requests for waitForRequest, marks the clipboard lost
 * on SelectionClear, and counts deletions of the one watched property. answer and refuse write or
 * withhold the data and then send SelectionNotify through notify; answerInParts runs an INCR
 * transfer, writing each part only once the requestor has deleted the one before. Built without
 * TALLOWICK_DESKTOP, the class reports that it has no X11, and every call does nothing or fails.
 */
#include "tests/e2e/ClipboardOwner.h"

#ifdef TALLOWICK_DESKTOP

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <algorithm>

namespace {

// A requestor that went away draws an error for what the owner sends it; Xlib's own
// handler would end the test.
int ignoreError(Display*, XErrorEvent*)
{
    return 0;
}

}

ClipboardOwner::ClipboardOwner(const std::string& displayName)
{
    m_display = XOpenDisplay(displayName.c_str());
    if (!m_display) {
        m_problem = "cannot connect to " + displayName;
        return;
    }
    // Xlib keeps one error handler for the whole process, so errors on any connection are ignored
    // from here on.
    XSetErrorHandler(ignoreError);
    m_window = XCreateSimpleWindow(m_display, DefaultRootWindow(m_display), 0, 0, 1, 1, 0, 0, 0);
    m_clipboard = XInternAtom(m_display, "CLIPBOARD", False);
    XSetSelectionOwner(m_display, m_clipboard, m_window, CurrentTime);
    // Asking the server who owns the clipboard is the only way to tell whether the claim took
    // effect.
    m_ready = XGetSelectionOwner(m_display, m_clipboard) == m_window;
    if (!m_ready)
        m_problem = "the server did not give the clipboard to the test's owner";
}

ClipboardOwner::~ClipboardOwner()
{
    if (m_display)
        XCloseDisplay(m_display);
}

template<typename Done>
bool ClipboardOwner::pump(Done done, std::chrono::milliseconds limit)
{
    // Events already queued are taken first and `done` is checked after them, so a condition they
    // meet returns without waiting. With a limit of zero there is one pass and the result is
    // `done`'s.
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        while (XPending(m_display) > 0) {
            XEvent event;
            XNextEvent(m_display, &event);
            take(&event);
        }
        if (done())
            return true;
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0)
            return false;
        pollfd readable { ConnectionNumber(m_display), POLLIN, 0 };
        // duration_cast rounds down, so one millisecond is added to wake at or past the deadline
        // rather than just short of it.
        poll(&readable, 1, static_cast<int>(left.count()) + 1);
    }
}

void ClipboardOwner::take(const void* any)
{
    const XEvent& event = *static_cast<const XEvent*>(any);
    switch (event.type) {
    case SelectionRequest:
        // Only requests for this owner's window and selection are queued.
        if (event.xselectionrequest.selection == m_clipboard && event.xselectionrequest.owner == m_window) {
            const auto& asked = event.xselectionrequest;
            char* name = XGetAtomName(m_display, asked.target);
            // A requestor of before ICCCM names no property: the target is the one.
            m_requests.push_back({ asked.requestor, asked.target, asked.property != None ? asked.property : asked.target, asked.time,
                name ? name : "" });
            if (name)
                XFree(name);
        }
        break;
    case SelectionClear:
        if (event.xselectionclear.selection == m_clipboard)
            m_lost = true;
        break;
    case PropertyNotify:
        // Only deletions count: each one means the requestor took the part on that property.
        if (event.xproperty.window == m_watchedWindow && event.xproperty.atom == m_watchedProperty
            && event.xproperty.state == PropertyDelete)
            ++m_deletions;
        break;
    default:
        break;
    }
}

std::optional<ClipboardOwner::Request> ClipboardOwner::waitForRequest(std::chrono::milliseconds limit)
{
    // An owner that is not ready returns nothing at once and never uses its display.
    if (!m_ready || !pump([this] { return !m_requests.empty(); }, limit))
        return std::nullopt;
    Request request = m_requests.front();
    m_requests.pop_front();
    return request;
}

void ClipboardOwner::notify(const Request& request, unsigned long property)
{
    XEvent event {};
    event.xselection.type = SelectionNotify;
    event.xselection.requestor = request.requestor;
    event.xselection.selection = m_clipboard;
    event.xselection.target = request.target;
    event.xselection.property = property;
    event.xselection.time = request.time;
    // No event mask, so the event goes to the client that created the requestor window.
    XSendEvent(m_display, request.requestor, False, NoEventMask, &event);
    // Sent before the test's next step: the requestor sees the answer before any input
    // the test makes after it.
    XSync(m_display, False);
}

void ClipboardOwner::answer(const Request& request, const std::string& bytes, const std::string& type)
{
    // Format 8 makes the element count the byte count.
    XChangeProperty(m_display, request.requestor, request.property, XInternAtom(m_display, type.c_str(), False), 8, PropModeReplace,
        reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    notify(request, request.property);
}

void ClipboardOwner::refuse(const Request& request)
{
    // A None property is the refusal.
    notify(request, None);
}

bool ClipboardOwner::answerInParts(const Request& request, const std::string& bytes, const std::string& type, std::size_t part,
    std::chrono::milliseconds limit)
{
    // Watched before the first write, so that no deletion goes unseen.
    m_watchedWindow = request.requestor;
    m_watchedProperty = request.property;
    m_deletions = 0;
    // Without PropertyChangeMask on the requestor's window, no PropertyNotify would come and the
    // parts would wait forever.
    XSelectInput(m_display, request.requestor, PropertyChangeMask);
    long size = static_cast<long>(bytes.size());
    // With format 32, Xlib reads the data as longs, so the total byte count is passed as one long.
    XChangeProperty(m_display, request.requestor, request.property, XInternAtom(m_display, "INCR", False), 32, PropModeReplace,
        reinterpret_cast<const unsigned char*>(&size), 1);
    notify(request, request.property);
    Atom typeAtom = XInternAtom(m_display, type.c_str(), False);
    // Every part, then the empty one, each once the requestor deleted what came before.
    for (std::size_t at = 0, sent = 0;; ++sent) {
        // For 10 bytes in parts of 4: deletion 1 (of the INCR property) lets 0–4 go, 2 lets 4–8
        // go, 3 lets 8–10 go, 4 lets the empty part go, and the 5th ends the transfer.
        if (!pump([&] { return m_deletions > sent; }, limit))
            return false;
        // `at` never passes bytes.size(), so the subtraction cannot wrap.
        std::size_t length = std::min(part, bytes.size() - at);
        XChangeProperty(m_display, request.requestor, request.property, typeAtom, 8, PropModeReplace,
            reinterpret_cast<const unsigned char*>(bytes.data() + at), static_cast<int>(length));
        XSync(m_display, False);
        at += length;
        if (length == 0)
            return pump([&] { return m_deletions > sent + 1; }, limit);
    }
}

bool ClipboardOwner::stillOwns()
{
    if (!m_ready)
        return false;
    // A `done` that holds at once reads only what is already queued, so a SelectionClear that
    // arrived sets m_lost before the check.
    pump([] { return true; }, std::chrono::milliseconds(0));
    return !m_lost && XGetSelectionOwner(m_display, m_clipboard) == m_window;
}

#else

// Without X11, problem() says so and isReady stays false.
ClipboardOwner::ClipboardOwner(const std::string&)
    : m_problem("built without X11")
{
}

ClipboardOwner::~ClipboardOwner() = default;

std::optional<ClipboardOwner::Request> ClipboardOwner::waitForRequest(std::chrono::milliseconds)
{
    return std::nullopt;
}

void ClipboardOwner::answer(const Request&, const std::string&, const std::string&) { }

void ClipboardOwner::refuse(const Request&) { }

bool ClipboardOwner::answerInParts(const Request&, const std::string&, const std::string&, std::size_t, std::chrono::milliseconds)
{
    return false;
}

bool ClipboardOwner::stillOwns()
{
    return false;
}

#endif
