#pragma once

#include "app/BaseReturnViewController.h"

// The payout records "提现结果": the account's payout requests and their state.
// Until its own screen is built this is an empty page with the pushed screens' base look.
class ExchangeResultController : public BaseReturnViewController {
};
