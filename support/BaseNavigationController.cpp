/*
 * Navigation stack that flags the first screen pushed above the root to hide the bottom bar, and
 * clears the root's flag on the pop back to it.
 */
#include "support/BaseNavigationController.h"

using namespace platform;

BaseNavigationController::BaseNavigationController(std::shared_ptr<ViewController> root)
    : NavigationController(std::move(root))
{
}

void BaseNavigationController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    setAutomaticallyAdjustsScrollViewInsets(false);
    navigationBar().setTintColor(Color::white());
}

void BaseNavigationController::pushViewController(std::shared_ptr<ViewController> controller, bool animated)
{
    // Only the first screen above a root asks; deeper screens inherit the hidden bar.
    if (controller && viewControllers().size() == 1)
        controller->setHidesBottomBarWhenPushed(true);
    NavigationController::pushViewController(std::move(controller), animated);
}

std::shared_ptr<ViewController> BaseNavigationController::popViewControllerAnimated(bool animated)
{
    // Two controllers means this pop lands on the root, so the root's flag is cleared before the
    // base class pops.
    if (viewControllers().size() == 2)
        viewControllers().front()->setHidesBottomBarWhenPushed(false);
    return NavigationController::popViewControllerAnimated(animated);
}

bool BaseNavigationController::gestureRecognizerShouldBegin(GestureRecognizer&)
{
    // Declines when only the root is left, since there is nothing to pop.
    return viewControllers().size() > 1;
}
