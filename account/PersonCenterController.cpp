#include "account/PersonCenterController.h"

void PersonCenterController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("个人中心");
}
