/*
 * Casts the application delegate to the shell; any other delegate gives null.
 */
#include "support/AppShell.h"

#include "platform/ui/Application.h"

std::shared_ptr<AppShell> AppShell::shared()
{
    return std::dynamic_pointer_cast<AppShell>(platform::Application::shared().delegate());
}
