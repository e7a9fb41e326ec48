#pragma once

#include <functional>
#include <memory>

namespace platform {

class OfferWallViewController;
class ViewController;

// One network's wall on screen, as every offer-wall client keeps it. The wall is showing
// from the moment its screen is presented until the client closes it or it goes with the
// screens beneath it (a new window root, a dismissal further down); a presentation that
// the app's screens refuse (the presenter already presents one, or is in no window)
// leaves nothing showing, and nothing to report.
class OfferWallPresentation {
public:
    // Presents the wall from the presenter, or, without one, from the key window's top
    // screen. `shown` runs on the main loop once the wall has slid in, and `gone` once it
    // has left the window, closed or taken with the screens beneath it. True when the
    // wall was presented.
    bool show(const char* wallName, std::shared_ptr<ViewController> presenter, std::function<void()> closeTapped, std::function<void()> shown = {}, std::function<void()> gone = {});
    bool isShowing() const;
    // The screen that the client was given to cover, while the wall covers it.
    std::shared_ptr<ViewController> presenter() const;
    // Takes the wall away; `closed` runs on the main loop once it has gone. False, and
    // nothing runs, when no wall was showing.
    bool close(std::function<void()> closed);

private:
    // Both weak: the presenter owns the wall, and the app owns the presenter.
    std::weak_ptr<OfferWallViewController> m_screen;
    std::weak_ptr<ViewController> m_presenter;
};

}
