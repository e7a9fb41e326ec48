#pragma once

#include "platform/foundation/HomeLock.h"

#include <memory>
#include <optional>
#include <ostream>

namespace platform {
class Window;
}

namespace host {

struct HostOptions;

// Starts the app as the phone would: the settings the host was given, then the app's
// delegate made, set and told that launching finished.
class AppLauncher {
public:
    // Screen size, home (its keychain beside it) and server from the options.
    static void configureEnvironment(const HostOptions&);
    // Makes the home this process's for as long as it runs, before anything in it is
    // read: takes the home's lock, checks that the home and the keychain folder take a
    // save (the user's alone, 0700, unless the user named a folder that was there), and
    // removes the temporary files of saves cut short there. Answers the lock to hold; or
    // nothing, after saying on `err` which folder cannot be used (or which process holds
    // the home), why and what to do.
    static std::optional<platform::HomeLock> claimHome(std::ostream& err);
    // Plugs a fetcher of plain http pictures into the image loader unless something
    // already did.
    static void installImageFetcher();
    // Launches the app's delegate; while the app has none yet, an empty white window.
    // Answers whether the app's own delegate ran.
    static bool launch();
    // The end of every run, once the host's loop has ended: closes the network (its
    // thread ends, replies under way are dropped undelivered), ends the pages' parses
    // under way, waits for the rest of the work off the main thread, then lets the app
    // go while the services it signs off from still exist (statics that the process
    // would otherwise end first).
    static void shutDown();
    // The window on screen (the key window), if any.
    static std::shared_ptr<platform::Window> window();
};

}
