#include "host/AppLauncher.h"

#include "host/HostHttp.h"
#include "host/HostOptions.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Application.h"
#include "platform/ui/GumboArena.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#if __has_include("app/AppDelegate.h")
#include "app/AppDelegate.h"
#define TALLOWICK_HAS_APP_DELEGATE 1
#endif

#include <cstdlib>
#include <filesystem>
#include <iostream>

namespace host {

using namespace platform;

namespace {

#ifndef TALLOWICK_HAS_APP_DELEGATE
// Stands in for the app's delegate until it exists: a white window of the screen's size.
class EmptyAppDelegate : public ApplicationDelegate {
public:
    std::shared_ptr<Window> window() const override { return m_window; }
    bool applicationDidFinishLaunchingWithOptions(Application&, const Value&) override
    {
        m_window = std::make_shared<Window>(Screen::mainBounds());
        m_window->setBackgroundColor(Color::white());
        m_window->makeKeyAndVisible();
        return true;
    }

private:
    std::shared_ptr<Window> m_window;
};
#endif

}

void AppLauncher::configureEnvironment(const HostOptions& options)
{
    auto& environment = AppEnvironment::shared();
    auto& device = environment.mutableDevice();
    device.screenWidth = options.screenWidth;
    device.screenHeight = options.screenHeight;
    // The window's scale is the device's: pictures are picked for it.
    if (options.scale)
        device.scale = *options.scale;
    if (!options.home.empty()) {
        std::error_code ec;
        std::filesystem::path home = std::filesystem::absolute(options.home, ec);
        environment.setHomeDirectory(home.string());
        // The keychain outlives the app's home on a phone; it sits beside the home here,
        // unless the environment names one.
        if (!std::getenv("TALLOWICK_KEYCHAIN_DIR"))
            environment.setKeychainDirectory(home.string() + ".keychain");
    }
    std::error_code ec;
    std::filesystem::create_directories(environment.homeDirectory(), ec);
    if (!options.serverURL.empty())
        environment.setServerBaseURL(options.serverURL);
}

void AppLauncher::installImageFetcher()
{
    auto& loader = ImageLoader::shared();
    if (loader.hasFetcher())
        return;
    // Pictures come from the stand-in over plain http; nothing else is fetched.
    loader.setFetcher([](const std::string& url, ImageLoader::FetchDone done) {
        std::string origin, path;
        if (!HostHttp::split(url, origin, path)) {
            done(std::nullopt);
            return;
        }
        ImageLoader::httpFetcher()(url, std::move(done));
    });
}

bool AppLauncher::launch()
{
    // An earlier run in this process may have closed the network on its way out.
    HttpTransport::shared().open();
#ifdef TALLOWICK_HAS_APP_DELEGATE
    auto delegate = std::make_shared<AppDelegate>();
    bool own = true;
#else
    auto delegate = std::make_shared<EmptyAppDelegate>();
    bool own = false;
#endif
    Application::shared().launch(delegate);
    return own;
}

void AppLauncher::shutDown()
{
    // The network first: its thread must not outlive the run, and a reply that was
    // still under way must not reach the screens that go next.
    HttpTransport::shared().close();
    // A page's parse would be waited for below: one under way ends where it is, and one
    // handed off the main loop but not yet begun ends as it begins.
    GumboArena::endAllRuns();
    if (!RunLoop::main().discardPending())
        std::cerr << "tallowick: some work off the main thread did not end; leaving without it" << std::endl;
    Application::resetShared();
    // What the app's objects posted as they went.
    RunLoop::main().reset();
}

std::shared_ptr<Window> AppLauncher::window()
{
    return Application::shared().keyWindow();
}

}
