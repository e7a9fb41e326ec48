#include "rewards/CreditNavigationController.h"

using namespace platform;

void CreditNavigationController::viewDidLoad()
{
    NavigationController::viewDidLoad();
    // Through the shared appearance: every bar made or refreshed from now on.
    NavigationBar::appearanceTitleTextAttributes().color = Color::white();
    navigationBar().refresh();
}

void CreditNavigationController::setNavColorStyle(const Color& colour)
{
    navigationBar().setBarTintColor(colour);
    navigationBar().setTintColor(Color::white());
}
