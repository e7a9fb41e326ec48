#pragma once

#include "app/BaseReturnViewController.h"

// The payout items "商品列表": the items the balance can be paid out as.
// Until its own screen is built this is an empty page with the pushed screens' base look.
class ExtractViewController : public BaseReturnViewController {
};
