#pragma once

#include "app/BaseViewController.h"

// The offer-wall tab: one tile per wall of the server's list.
// Until its own screen is built this is an empty root with the shell's base look.
class QuickMoneyController : public BaseViewController {
};
