#pragma once

#include "host/X11ClipboardReader.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

struct SDL_SysWMmsg;

namespace platform {
class Responder;
}

namespace host {

class X11Connection;

// While it lives, the app's general pasteboard is the desktop's clipboard: what the app
// copies (through SDL) can be pasted anywhere on the desktop, and the paste keys paste
// what was copied there. On X11 the clipboard is read on the window's own connection
// without waiting for its owner (X11ClipboardReader): a paste lands when the owner's
// answer comes, in the field it was asked in. Elsewhere (Wayland) SDL reads it. Made
// once SDL's video is up, and let go before SDL quits; the pasteboard then keeps its
// text in memory again.
class DesktopClipboard {
public:
    // `x11`: the window's connection, when the window is on X11.
    explicit DesktopClipboard(X11Connection* x11);
    ~DesktopClipboard();
    DesktopClipboard(const DesktopClipboard&) = delete;
    DesktopClipboard& operator=(const DesktopClipboard&) = delete;

    // The paste keys: the clipboard's text into the field that has the keys, now or,
    // on X11, once the owner has answered. Each press is one paste.
    void paste();
    // An X event that SDL passes on: the owner's answer comes among them.
    void noteEvent(const SDL_SysWMmsg&);

private:
    void textCame(X11ClipboardReader::Result);

    std::unique_ptr<X11ClipboardReader> m_reader;
    // The fields of the pastes waiting for the owner's answer, in the order pressed.
    std::vector<std::weak_ptr<platform::Responder>> m_waiting;
    // The text that came, while it is pasted: what the pasteboard reads then.
    std::optional<std::string> m_arrived;
};

}
