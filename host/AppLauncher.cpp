#include "host/AppLauncher.h"

#include "host/HostHttp.h"
#include "host/HostOptions.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/HttpTransport.h"
#include "platform/ui/Application.h"
#include "platform/ui/GumboArena.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"
#include "support/FileManager.h"

#if __has_include("app/AppDelegate.h")
#include "app/AppDelegate.h"
#define TALLOWICK_HAS_APP_DELEGATE 1
#endif

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <sys/stat.h>
#include <system_error>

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

std::string cause(int error) { return std::generic_category().message(error); }

// What the user can do about a folder the app cannot write in: the cause's own remedy,
// else another folder (`elsewhere`).
std::string remedy(int error, const std::string& elsewhere)
{
    switch (error) {
    case EROFS:
        return "its file system is read-only; " + elsewhere;
    case EACCES:
    case EPERM:
        return "this user may not write there; give it to this user, or " + elsewhere;
    case ENOSPC:
    case EDQUOT:
        return "its disk is full; free some space there, or " + elsewhere;
    default:
        return elsewhere;
    }
}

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
        // Where the app runs from is gone when it has no absolute path: the home is
        // taken as given then.
        std::error_code ec;
        std::filesystem::path home = std::filesystem::absolute(options.home, ec);
        std::string folder = ec ? options.home : home.string();
        environment.setHomeDirectory(folder);
        environment.setHomeNamedByUser(true);
        // The keychain outlives the app's home on a phone; it sits beside the home here,
        // unless the environment names one.
        if (!std::getenv("TALLOWICK_KEYCHAIN_DIR")) {
            environment.setKeychainDirectory(folder + ".keychain");
            environment.setKeychainNamedByUser(false);
        }
    }
    if (!options.serverURL.empty())
        environment.setServerBaseURL(options.serverURL);
}

std::optional<HomeLock> AppLauncher::claimHome(std::ostream& err)
{
    const auto& environment = AppEnvironment::shared();
    const std::string& home = environment.homeDirectory();
    const std::string& keychain = environment.keychainDirectory();
    if (home.empty() || keychain.empty()) {
        err << "tallowick: no folder for the app's data: HOME is not set and the password database gives this user "
               "no home folder; set HOME, or start with --home DIR"
            << std::endl;
        return std::nullopt;
    }
    const std::string otherHome = "start with --home on a folder you can write";
    // A home in use is neither read nor written: it is made only when missing, and its
    // lock comes before anything else in it.
    if (int error = AtomicFile::makeFolders(home)) {
        err << "tallowick: cannot make the home " << home << ": " << cause(error) << "; " << remedy(error, otherHome) << std::endl;
        return std::nullopt;
    }
    auto lock = HomeLock::take(home);
    if (lock.state() == HomeLock::State::InUse) {
        err << "tallowick: the home " << home << " is in use by "
            << (lock.holder() ? "process " + std::to_string(*lock.holder()) : std::string("another process"))
            << "; quit that app first, or start this one with --home on another folder" << std::endl;
        return std::nullopt;
    }
    if (lock.state() == HomeLock::State::Failed && lock.error() == ELOOP) {
        err << "tallowick: cannot lock the home " << home << ": its lock " << lock.path()
            << " is a symbolic link, which the app does not follow; remove the link, or start with --home on another folder"
            << std::endl;
        return std::nullopt;
    }
    if (lock.state() == HomeLock::State::Failed) {
        err << "tallowick: cannot write in the home " << home << " (its lock, " << lock.path() << "): " << cause(lock.error()) << "; "
            << remedy(lock.error(), otherHome) << std::endl;
        return std::nullopt;
    }

    // Both folders must take a save now: a device identifier that cannot be kept makes
    // the server refuse the login after a registration, and the cause would show only
    // then, if at all. The keychain's check is one of the folder's writers: an app on
    // another home cleaning up the shared folder meanwhile leaves its file alone.
    const struct {
        const char* name;
        const std::string& path;
        bool namedByUser;
        std::function<int()> tryWriting;
        std::string elsewhere;
    } folders[] = {
        { "home", home, environment.homeNamedByUser(), [&home] { return AtomicFile::tryWritingIn(home); }, otherHome },
        { "keychain folder", keychain, environment.keychainNamedByUser(), [] { return Keychain::tryWriting(); },
            "set TALLOWICK_KEYCHAIN_DIR to a folder you can write" },
    };
    for (const auto& folder : folders) {
        int error = AtomicFile::makeFolders(folder.path);
        if (error == 0)
            error = folder.tryWriting();
        if (error != 0) {
            err << "tallowick: cannot write in the " << folder.name << " " << folder.path << ": " << cause(error) << "; "
                << remedy(error, folder.elsewhere) << std::endl;
            return std::nullopt;
        }
        // A folder the app names itself is the user's alone, also when an older version
        // left it open. One the user named may be the user's home folder or /tmp: made
        // 0700 when the app made it, and otherwise kept as the user has it.
        if (!folder.namedByUser && ::chmod(folder.path.c_str(), 0700) != 0)
            err << "tallowick: cannot make the " << folder.name << " " << folder.path << " private (0700): " << cause(errno) << std::endl;
    }

    // Saves cut short by a crash (kill -9, a power cut) leave their temporary files,
    // copies of what the user may since have removed; no save of this home is under
    // way now that the lock is held.
    std::string defaultsFolder = std::filesystem::path(UserDefaults::standard().filePath()).parent_path().string();
    int removed = 0;
    for (const auto& folder : { home, defaultsFolder, FileManager::folderPath() })
        removed += AtomicFile::removeLeftovers(folder);
    removed += Keychain::removeLeftovers();
    if (removed > 0)
        err << "tallowick: removed " << removed << " temporary " << (removed == 1 ? "file" : "files")
            << " of saves cut short in " << home << " and " << keychain << std::endl;
    return lock;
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
