#pragma once

#include "app/BaseViewController.h"

// The share-to-earn tab: the share tasks for WeChat Moments.
// Until its own screen is built this is an empty root with the shell's base look.
class ShareViewController : public BaseViewController {
};
