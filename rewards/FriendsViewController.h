#pragma once

#include "app/BaseViewController.h"

// The friends tab: referral earnings and the invitation share.
// Until its own screen is built this is an empty root with the shell's base look.
class FriendsViewController : public BaseViewController {
};
