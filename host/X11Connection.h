#pragma once

#include <memory>
#include <string>

struct SDL_Window;
struct SDL_SysWMmsg;
typedef struct _XDisplay Display;

namespace host {

// The desktop window's connection to its X server, watched so that what Xlib would end
// the process for on the spot (the connection lost, an error reply to a request) is
// noted for the host instead, which then ends the run in order. Xlib's handlers are
// the process's own, so one object at a time; they are put back when it goes, which
// is after SDL has closed the display (a lost connection must find them till then).
class X11Connection {
public:
    enum class Trouble {
        Nothing,
        WindowDestroyed, // something outside destroyed the window
        RequestFailed,   // the server refused a request (an X protocol error)
        ConnectionLost,  // the server went away or dropped the connection
    };

    // Nothing when the window is not on X11.
    static std::unique_ptr<X11Connection> watch(SDL_Window*);
    ~X11Connection();
    X11Connection(const X11Connection&) = delete;
    X11Connection& operator=(const X11Connection&) = delete;

    // Readable when the server has sent something: what the host's wait watches, once
    // hasQueuedEvents() has said that nothing read already is waiting.
    int fileDescriptor() const;
    // Whether events have come that were read off the connection already (with the
    // reply to some request) and so no longer make it readable.
    bool hasQueuedEvents();
    // The first trouble seen, and its words for the console.
    Trouble trouble() const { return m_trouble; }
    const std::string& troubleText() const { return m_troubleText; }
    bool isConnected() const { return m_trouble != Trouble::ConnectionLost; }
    // The connection itself, for what the host asks of the display beside SDL (the
    // clipboard's reader); nothing may be asked once !isConnected().
    Display* display() const { return m_display; }

    // Once the host has stopped on a refused request: whether it was the window's
    // destruction after all, which shows in many errors (asks the server).
    void explainTrouble();
    // Asks the server whether the window is still there: false when it is, or when
    // nothing can be asked any more.
    bool windowIsGone();
    // An X event that SDL passes on (SDL_SYSWMEVENT): the window's destruction.
    void noteEvent(const SDL_SysWMmsg&);
    // Has the server answer every request sent so far, so that their errors reach
    // this object's handler while it is still installed.
    void sync();

private:
    X11Connection(Display*, unsigned long window);
    void note(Trouble, std::string text);
    // Xlib's handlers; its header stays out of this one, whose macros clash with C++ names.
    struct Handlers;
    using AnyHandler = void (*)();

    Display* m_display;
    unsigned long m_window;
    Trouble m_trouble { Trouble::Nothing };
    std::string m_troubleText;
    // The errors of explainTrouble's own question are its answer.
    bool m_probing { false };
    bool m_probeFailed { false };
    AnyHandler m_previousErrorHandler { nullptr };
    AnyHandler m_previousConnectionErrorHandler { nullptr };
};

}
