#pragma once

namespace host {

// While it lives, the app's general pasteboard is the desktop's clipboard (SDL's): what
// the app copies can be pasted anywhere on the desktop, and what was copied there is
// what the app reads. Made once SDL's video is up, and let go before SDL quits; the
// pasteboard then keeps its text in memory again.
class DesktopClipboard {
public:
    DesktopClipboard();
    ~DesktopClipboard();
    DesktopClipboard(const DesktopClipboard&) = delete;
    DesktopClipboard& operator=(const DesktopClipboard&) = delete;
};

}
