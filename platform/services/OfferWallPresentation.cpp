/*
 * Wraps OfferWallViewController's static show and close, holding the wall and the presenter
 * weakly. Whether the wall is up is read live from the screen rather than kept as a flag.
 */
#include "platform/services/OfferWallPresentation.h"

#include "platform/foundation/RunLoop.h"
#include "platform/services/OfferWallViewController.h"

#include <utility>

namespace platform {

bool OfferWallPresentation::show(const char* wallName, std::shared_ptr<ViewController> presenter, std::function<void()> closeTapped, std::function<void()> shown, std::function<void()> gone)
{
    std::function<void()> slidIn;
    if (shown) {
        // Wrapping shown in a post moves it to a later main-loop turn after the slide-in
        // completes.
        slidIn = [shown = std::move(shown)] { RunLoop::main().post(shown); };
    }
    auto screen = OfferWallViewController::show(wallName, presenter, std::move(closeTapped), std::move(slidIn), std::move(gone));
    if (!screen)
        return false;
    m_screen = screen;
    m_presenter = presenter;
    return true;
}

bool OfferWallPresentation::isShowing() const
{
    auto screen = m_screen.lock();
    // A wall dismissed from below, or released, reports not showing even though close was never
    // called.
    return screen && screen->presentingViewController();
}

std::shared_ptr<ViewController> OfferWallPresentation::presenter() const
{
    return isShowing() ? m_presenter.lock() : nullptr;
}

bool OfferWallPresentation::close(std::function<void()> closed)
{
    if (!isShowing())
        return false;
    m_presenter.reset();
    OfferWallViewController::close(std::exchange(m_screen, {}), std::move(closed));
    return true;
}

}
