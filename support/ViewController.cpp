/*
 * Runs only the platform view controller's viewDidLoad, with no set-up of its own.
 */
#include "support/ViewController.h"

void ::ViewController::viewDidLoad()
{
    platform::ViewController::viewDidLoad();
}
