#include "host/X11Connection.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <X11/Xlib.h>

namespace host {

namespace {

// Xlib's error handlers take no context; there is one connection at a time.
X11Connection* g_current = nullptr;

}

struct X11Connection::Handlers {
    // An error reply to a request. Xlib's own handler would end the process.
    static int onError(Display* display, XErrorEvent* error)
    {
        X11Connection* self = g_current;
        if (!self || display != self->m_display)
            return 0;
        if (self->m_probing) {
            self->m_probeFailed = true;
            return 0;
        }
        char text[256] = {};
        XGetErrorText(display, error->error_code, text, sizeof text);
        self->note(Trouble::RequestFailed, std::string(text) + " (request " + std::to_string(error->request_code) + ")");
        return 0;
    }

    // The first of Xlib's two steps for a broken connection; its own prints and ends
    // the process, this one returns so that the second step (per display) is reached.
    static int onConnectionError(Display*)
    {
        return 0;
    }

    // The second step. Returning marks the display dead: Xlib's calls on it return at
    // once from now on, and the host ends its run.
    static void onConnectionLost(Display*, void* context)
    {
        static_cast<X11Connection*>(context)->note(Trouble::ConnectionLost, "the connection to the display was lost");
    }
};

std::unique_ptr<X11Connection> X11Connection::watch(SDL_Window* window)
{
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11)
        return nullptr;
    std::unique_ptr<X11Connection> connection(new X11Connection(info.info.x11.display, info.info.x11.window));
    // SDL hands on the window's own X events only when asked to.
    SDL_EventState(SDL_SYSWMEVENT, SDL_ENABLE);
    return connection;
}

X11Connection::X11Connection(Display* display, unsigned long window)
    : m_display(display)
    , m_window(window)
{
    g_current = this;
    m_previousErrorHandler = reinterpret_cast<AnyHandler>(XSetErrorHandler(Handlers::onError));
    m_previousConnectionErrorHandler = reinterpret_cast<AnyHandler>(XSetIOErrorHandler(Handlers::onConnectionError));
    XSetIOErrorExitHandler(display, Handlers::onConnectionLost, this);
}

X11Connection::~X11Connection()
{
    // Put back only what is still this object's: SDL sets its own again as it quits.
    // The display may be closed by now, so its own exit handler is left alone.
    XErrorHandler error = XSetErrorHandler(reinterpret_cast<XErrorHandler>(m_previousErrorHandler));
    if (error != Handlers::onError)
        XSetErrorHandler(error);
    XIOErrorHandler connection = XSetIOErrorHandler(reinterpret_cast<XIOErrorHandler>(m_previousConnectionErrorHandler));
    if (connection != Handlers::onConnectionError)
        XSetIOErrorHandler(connection);
    g_current = nullptr;
}

int X11Connection::fileDescriptor() const
{
    return ConnectionNumber(m_display);
}

bool X11Connection::hasQueuedEvents()
{
    return isConnected() && XPending(m_display) > 0;
}

void X11Connection::noteEvent(const SDL_SysWMmsg& message)
{
    if (message.subsystem != SDL_SYSWM_X11)
        return;
    const XEvent& event = message.msg.x11.event;
    if (event.type == DestroyNotify && event.xdestroywindow.window == m_window)
        note(Trouble::WindowDestroyed, "the window was destroyed");
}

void X11Connection::explainTrouble()
{
    // Requests on a window destroyed from outside fail in many ways (a bad window, a bad
    // drawable, GLX's own); the window's absence says which this was.
    if (m_trouble == Trouble::RequestFailed && windowIsGone()) {
        m_trouble = Trouble::WindowDestroyed;
        m_troubleText = "the window was destroyed";
    }
}

bool X11Connection::windowIsGone()
{
    if (!isConnected())
        return false;
    XWindowAttributes attributes;
    m_probing = true;
    m_probeFailed = false;
    Status found = XGetWindowAttributes(m_display, m_window, &attributes);
    XSync(m_display, False);
    m_probing = false;
    return isConnected() && (!found || m_probeFailed);
}

void X11Connection::sync()
{
    if (isConnected())
        XSync(m_display, False);
}

void X11Connection::note(Trouble trouble, std::string text)
{
    // The first trouble is the one to report, except that a lost connection outranks
    // the rest: nothing may be asked of the display after it.
    if (m_trouble == Trouble::ConnectionLost || (m_trouble != Trouble::Nothing && trouble != Trouble::ConnectionLost))
        return;
    m_trouble = trouble;
    m_troubleText = std::move(text);
}

}
