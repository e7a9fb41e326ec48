/*
 * Gives each pushed screen its bar styling and a back button bound weakly to the screen. It also
 * offers helpers for a delayed return to the stack's root, a one-button notice and keyboard
 * dismissal.
 */
#include "support/BaseReturnViewController.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"

using namespace platform;

void BaseReturnViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    view()->setBackgroundColor(Color::rgb(250, 250, 250));
    setAutomaticallyAdjustsScrollViewInsets(false);
    // A screen that is not on a stack has no bar to style; the rest of the set-up still runs.
    if (auto* navigation = navigationController()) {
        navigation->navigationBar().setTitleTextAttributes({ Font::systemFont(18), Color::white() });
        navigation->navigationBar().setBarTintColor(Color::rgb(251, 75, 12));
    }

    auto backButton = std::make_shared<Button>(ButtonType::System, Rect { 0, 0, 60, 30 });
    backButton->setImage(Image::named("Back"));
    // Shifts the image 10 points left inside the 60-point button.
    backButton->setImageEdgeInsets({ 0, -10, 0, 10 });
    // The bar item may outlive the screen on its way off the stack.
    backButton->addTarget([weak = weakThis<BaseReturnViewController>()](Control&) {
        if (auto self = weak.lock())
            self->back();
    },
        ControlEvent::TouchUpInside);
    navigationItem().setLeftBarButtonItem(std::make_shared<BarButtonItem>(backButton));
}

void BaseReturnViewController::back()
{
    if (auto* navigation = navigationController())
        navigation->popViewControllerAnimated(true);
}

void BaseReturnViewController::popToRootAfter(double seconds)
{
    auto* navigation = navigationController();
    // The delayed block holds only a weak stack, so it neither keeps the stack alive nor acts on
    // one already freed; with no stack the pointer is empty and the block does nothing.
    std::weak_ptr<NavigationController> weakNavigation = navigation ? navigation->weakThis<NavigationController>() : std::weak_ptr<NavigationController>();
    dispatchAfter(seconds, [weakNavigation] {
        if (auto stack = weakNavigation.lock())
            stack->popToRootViewControllerAnimated(true);
    });
}

void BaseReturnViewController::showAlert(const std::string& message)
{
    // No delegate is passed, so the button tap is reported to nobody.
    std::make_shared<AlertView>("温馨提示", message, std::weak_ptr<AlertViewDelegate>(), "确定")->show();
}

void BaseReturnViewController::touchesBegan(const Touches&, const Event&)
{
    view()->endEditing(true);
}
