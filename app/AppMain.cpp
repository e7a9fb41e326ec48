/*
 * Launches the application with a new AppDelegate, then runs the main loop; 0 is returned once
 * that loop ends.
 */
#include "app/AppMain.h"

#include "app/AppDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"

int AppMain(int argc, char** argv)
{
    (void)argc;
    (void)argv;
    platform::Application::shared().launch(std::make_shared<AppDelegate>());
    platform::RunLoop::main().run();
    return 0;
}
