#include "host/AppLauncher.h"
#include "host/DesktopHost.h"
#include "host/HeadlessHost.h"
#include "host/HostOptions.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    for (const auto& argument : arguments) {
        if (argument == "--help" || argument == "-h") {
            std::cout << host::HostOptions::usage();
            return 0;
        }
    }
    std::string error;
    auto options = host::HostOptions::parse(arguments, error);
    if (!options) {
        std::cerr << "tallowick: " << error << "\n" << host::HostOptions::usage();
        return 2;
    }
    // The home is this process's until it ends, however it ends; a second app on it
    // stops here, before it reads or writes anything there or opens a window.
    host::AppLauncher::configureEnvironment(*options);
    auto home = host::AppLauncher::claimHome(std::cerr);
    if (!home)
        return 1;
    if (options->headless)
        return host::runHeadless(*options, std::cout, std::cerr);
#ifdef TALLOWICK_DESKTOP
    return host::runDesktop(*options);
#else
    std::cerr << "tallowick: built without SDL2; only --headless runs\n";
    return 2;
#endif
}
