#include "host/AppLauncher.h"

#include "host/HostHttp.h"
#include "host/HostOptions.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#if __has_include("app/AppDelegate.h")
#include "app/AppDelegate.h"
#define TALLOWICK_HAS_APP_DELEGATE 1
#endif

#include <cstdlib>
#include <filesystem>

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
    loader.setFetcher([](const std::string& url, ImageLoader::FetchDone done) {
        BackgroundQueue::dispatch([url, done = std::move(done)] {
            auto reply = HostHttp::get(url);
            if (reply && reply->status >= 200 && reply->status < 300)
                done(std::vector<unsigned char>(reply->body.begin(), reply->body.end()));
            else
                done(std::nullopt);
        });
    });
}

bool AppLauncher::launch()
{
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
    RunLoop::main().reset();
    Application::resetShared();
}

std::shared_ptr<Window> AppLauncher::window()
{
    return Application::shared().keyWindow();
}

}
