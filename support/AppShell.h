#pragma once

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

#include <memory>
#include <optional>
#include <string>

// What a screen asks of the shell that assembles the app (app/: the application
// delegate and the four-tab shell). The screens sit below the shell and cannot name its
// classes, so the application delegate implements this and the launch that installs
// the delegate makes it the running shell. The operations keep the delegate's names.
class AppShell {
public:
    virtual ~AppShell() = default;

    // The running application's shell: its delegate, when that is one; none before
    // launch.
    static std::shared_ptr<AppShell> shared();

    // The app's main window, where overlays go above the shell.
    virtual std::shared_ptr<platform::Window> window() const = 0;

    // --- Screens the shell makes ---
    // A new four-tab shell, which a login makes the window's root.
    virtual std::shared_ptr<platform::ViewController> newMainTabBarController() = 0;
    // The rewards screens that the personal centre opens: the payout records, and the
    // points mall at an address. The rewards screens open the account screens directly;
    // the centre goes through the shell so that the two folders do not include each
    // other.
    virtual std::shared_ptr<platform::ViewController> newExchangeResultController() = 0;
    virtual std::shared_ptr<platform::ViewController> newCreditWebViewController(const std::string& url) = 0;

    // --- Services of the application delegate ---
    // The update check, which the login screen starts when it loads.
    virtual void checkVersion() = 0;
    // The push alias and tags after a login.
    virtual void setTagsAliasWith(const std::optional<std::string>& alias, const std::optional<std::string>& registerTime) = 0;
    // The alias a logout leaves behind.
    virtual void resetAlias(const std::string& alias) = 0;
};
