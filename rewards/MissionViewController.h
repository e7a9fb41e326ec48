#pragma once

#include "app/BaseReturnViewController.h"

// The task list: the server's tasks with their rewards and steps.
// Until its own screen is built this is an empty page with the pushed screens' base look.
class MissionViewController : public BaseReturnViewController {
};
