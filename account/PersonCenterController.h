#pragma once

#include "app/BaseReturnViewController.h"

// The personal centre "个人中心": the account's summary, its entries and the logout.
// Until its own screen is built this is an empty page with only its title.
class PersonCenterController : public BaseReturnViewController {
public:
    void viewDidLoad() override;
};
