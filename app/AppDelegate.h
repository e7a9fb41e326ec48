#pragma once

#include "platform/foundation/Values.h"
#include "platform/net/Reachability.h"
#include "platform/services/PushService.h"
#include "platform/ui/Application.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "support/AppShell.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

class CheckVersionView;
class VersionModel;

// The application delegate: the launch sequence (window, reachability, the outside
// services' clients, the first screen, the update check, push registration), the life
// cycle, and three services that screens call: the update check, the push tags and
// alias, and the alias reset at logout. It is the shell that the screens reach through
// AppShell.
class AppDelegate : public platform::ApplicationDelegate, public AppShell {
public:
    using Tags = platform::PushService::Tags;

    ~AppDelegate() override;
    // The shared application's delegate, when it is this class.
    static std::shared_ptr<AppDelegate> shared();

    // --- Life cycle ---
    bool applicationDidFinishLaunchingWithOptions(platform::Application&, const platform::Value& launchOptions) override;
    void applicationDidEnterBackground(platform::Application&) override;
    void applicationWillEnterForeground(platform::Application&) override;
    void applicationDidRegisterForRemoteNotificationsWithDeviceToken(platform::Application&, const std::string& deviceToken) override;
    void applicationDidReceiveRemoteNotification(platform::Application&, const platform::Value& userInfo) override;
    void applicationDidReceiveRemoteNotificationFetchCompletionHandler(platform::Application&, const platform::Value& userInfo, std::function<void(int)> completion) override;
    bool applicationHandleOpenURL(platform::Application&, const std::string& url) override;
    bool applicationOpenURLSourceApplicationAnnotation(platform::Application&, const std::string& url, const std::string& sourceApplication, const platform::Value& annotation) override;

    // Handler of the reachability change: says "当前网络不可用" when neither Wi-Fi nor
    // any internet connection is left.
    void networkStateChange();

    // --- Window and state ---
    std::shared_ptr<platform::Window> window() const override { return m_window; }
    void setWindow(std::shared_ptr<platform::Window> window) { m_window = std::move(window); }
    const std::shared_ptr<platform::Reachability>& reach() const { return m_reach; }
    const std::string& downString() const { return m_downString; }
    void setDownString(std::string text) { m_downString = std::move(text); }
    // The overlay and card of the update prompt shown last (none once it is gone).
    std::shared_ptr<platform::View> view() const { return m_view.lock(); }
    std::shared_ptr<CheckVersionView> versionView() const { return m_versionView.lock(); }

    // --- Screens made for the screens below the shell ---
    std::shared_ptr<platform::ViewController> newMainTabBarController() override;
    std::shared_ptr<platform::ViewController> newExchangeResultController() override;
    std::shared_ptr<platform::ViewController> newCreditWebViewController(const std::string& url) override;

    // --- Update check ---
    // Asks the server for the version configuration and shows the forced prompt (style
    // 1) when this build is below the minimum, else the optional one (style 0) when it
    // is below the newest. A failed request shows nothing.
    void checkVersion() override;
    void addCheckVersionViewWithmodel(const std::shared_ptr<VersionModel>& model, int style);
    // Removes one prompt: the overlay and card that belong together.
    void diss(const std::shared_ptr<platform::View>& overlay, const std::shared_ptr<platform::View>& card);
    // The over-the-air install link opened by a prompt's "确定": the install manifest
    // named by the setting "update.manifestName" (without ".plist") on the product's web
    // host ("product.webHost").
    static std::string installLink();

    // --- Push tags and alias ---
    // Starts the location lookup; every answer sends the registration-date tag ("N_login"
    // without a date), the province and city tags and the alias.
    void setTagsAliasWith(const std::optional<std::string>& alias, const std::optional<std::string>& registerTime) override;
    static void setTags(Tags& tags, const std::string& tag);
    // Sends a new alias (logout sends "111"); an empty text sends nothing. Later
    // location answers no longer carry the alias or date of the earlier tagging.
    void resetAlias(const std::string& alias) override;
    void tagsAliasCallback(int resultCode, const std::optional<Tags>& tags, const std::optional<std::string>& alias);
    // The set as readable text for the log; none for an empty set.
    static std::optional<std::string> logSet(const std::optional<Tags>& tags);
    // Clears an empty alias, and a tag set that is empty or holds only empty texts.
    static void analyseInput(std::optional<std::string>& alias, std::optional<Tags>& tags);

private:
    void registerSmsAndShare();
    void setUpOfferWall1();
    void startOfferWall5();
    void startAnalytics();
    void sendTags(const std::optional<std::string>& alias, const std::optional<std::string>& registerTime,
        const std::optional<std::string>& province, const std::optional<std::string>& city);
    platform::PushService::TagsAliasCallback tagsAliasResult();

    std::shared_ptr<platform::Window> m_window;
    std::shared_ptr<platform::Reachability> m_reach;
    std::string m_downString;
    std::weak_ptr<platform::View> m_view;
    std::weak_ptr<CheckVersionView> m_versionView;
    // Bumped by every tagging and every alias reset, so a location answer that comes
    // after a logout does not send the logged-out user's alias again.
    std::uint64_t m_taggingGeneration { 0 };
};
