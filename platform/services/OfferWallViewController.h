#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/ViewController.h"

#include <functional>
#include <memory>
#include <string>

namespace platform {

// The wall an offer-wall client shows for its network: a presented screen with the
// wall's name and "关闭" along the top and the network's (here empty) offer list below.
// It stays until the person closes it; the close button only tells the client, which
// takes the screen away and then runs its own close callback.
class OfferWallViewController : public ViewController {
public:
    OfferWallViewController(std::string wallName, std::function<void()> closeTapped);
    ~OfferWallViewController() override;

    // Presents a wall from the presenter, or, without one, from the top screen of the
    // key window; `shown` runs once it has slid in. The screen is owned by its presenter;
    // nullptr when there is nothing to present it from or the presentation is refused.
    // `gone` runs on the main loop once the presented wall has left the window, however
    // it went: closed, or taken with the screens beneath it (a new window root, a
    // dismissal further down, its presenter let go). A refused wall runs neither.
    static std::shared_ptr<OfferWallViewController> show(std::string wallName, std::shared_ptr<ViewController> presenter, std::function<void()> closeTapped, std::function<void()> shown = {}, std::function<void()> gone = {});
    // Slides the wall off, if it is still up; `closed` then runs on the main loop (at
    // once posted when no wall is on screen).
    static void close(const std::weak_ptr<OfferWallViewController>& wall, std::function<void()> closed);

    const std::string& wallName() const { return m_wallName; }
    const std::shared_ptr<Button>& closeButton() const { return m_closeButton; }

    void viewDidLoad() override;
    void viewDidDisappear(bool animated) override;

    static constexpr const char* closeTitle = "关闭";

private:
    std::string m_wallName;
    std::function<void()> m_closeTapped;
    std::shared_ptr<Button> m_closeButton;
    // Set once the wall is presented; taken when it is reported gone.
    std::function<void()> m_gone;
};

}
