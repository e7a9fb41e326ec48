/*
 * Runs the app's launch and life cycle, plus the services that screens reach through the shell.
 * Launch builds the window, watches reachability, starts the outside services with keys from
 * AppEnvironment, picks the first screen from stored flags, checks for an update and registers for
 * push. checkVersion fetches the version configuration, and addCheckVersionViewWithmodel lays an
 * overlay and a card on the window; diss removes one such pair. setTagsAliasWith and resetAlias
 * share m_taggingGeneration, so a location answer that arrives after a reset tags without the
 * alias, and tagsAliasResult routes the push service's answer to the log.
 */
#include "app/AppDelegate.h"

#include "account/LoginViewController.h"
#include "app/CheckVersionView.h"
#include "app/GuideViewController.h"
#include "app/MainTabBarController.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/services/OfferWall1Client.h"
#include "platform/services/OfferWall5Client.h"
#include "platform/services/ShareService.h"
#include "platform/services/SmsVerification.h"
#include "platform/services/UsageAnalytics.h"
#include "platform/ui/Screen.h"
#include "rewards/CreditWebViewController.h"
#include "rewards/ExchangeResultController.h"
#include "server/FirstHttpRequest.h"
#include "server/StringUUID.h"
#include "server/VersionModel.h"
#include "support/BaseNavigationController.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"
#include "support/ZJLocationManager.h"

using namespace platform;

namespace {

// Every service key is looked up by name in the environment's settings.
std::string key(const char* name) { return AppEnvironment::shared().serviceKey(name); }

// The stored phone number, the offer walls' user id; none before the first login.
std::optional<std::string> storedPhoneNumber()
{
    auto stored = MyTool::getObjectForKey("phoneNumber");
    if (!stored)
        return std::nullopt;
    // Any stored value, not only a string, is turned into its text form.
    return Values::description(stored);
}

// Same lookup as storedPhoneNumber for any key; sendTags uses it for the last province and city
// found.
std::optional<std::string> storedText(const char* key)
{
    auto stored = MyTool::getObjectForKey(key);
    if (!stored)
        return std::nullopt;
    return Values::description(stored);
}


// The update text as the card shows it: a number reads as its digits, and anything
// that is no text at all (missing, null) as nothing.
std::string updateText(const OptionalValue& value)
{
    // Missing, null, object and array values all give empty text, so the card shows no update
    // notes for them.
    if (!value || value->is_null() || value->is_object() || value->is_array())
        return {};
    return Values::description(value);
}

}

AppDelegate::~AppDelegate()
{
    // Drops the reachability observation made at launch under this object.
    NotificationCenter::defaultCenter().removeObserver(static_cast<const Responder*>(this));
}

std::shared_ptr<AppDelegate> AppDelegate::shared()
{
    // Null when the application has no delegate or its delegate is of another class.
    return std::dynamic_pointer_cast<AppDelegate>(Application::shared().delegate());
}

bool AppDelegate::applicationDidFinishLaunchingWithOptions(Application&, const Value& launchOptions)
{
    // The window exists before anything else, because the root screen and any update prompt are
    // placed on it.
    m_window = std::make_shared<Window>(Screen::mainBounds());
    m_window->setBackgroundColor(Color::white());
    m_window->makeKeyAndVisible();

    Log::write("home: " + AppEnvironment::shared().homeDirectory());

    auto weak = weakThis<AppDelegate>();
    // The handler is registered before the notifier starts, and it acts only while the delegate
    // still exists.
    NotificationCenter::defaultCenter().addObserver(weak, Reachability::changedNotification, nullptr, [weak](const Notification&) {
        if (auto self = weak.lock())
            self->networkStateChange();
    });
    // Kept in m_reach, so the monitor whose notifier is running stays alive with the delegate.
    m_reach = Reachability::reachabilityForInternetConnection();
    m_reach->startNotifier();

    registerSmsAndShare();
    setUpOfferWall1();
    startOfferWall5();
    startAnalytics();

    // A flag counts as set whatever value is stored under it.
    if (!MyTool::getObjectForKey("isGuided"))
        m_window->setRootViewController(std::make_shared<GuideViewController>());
    else if (!MyTool::getObjectForKey("isLogined"))
        m_window->setRootViewController(std::make_shared<BaseNavigationController>(std::make_shared<LoginViewController>()));
    else
        m_window->setRootViewController(std::make_shared<MainTabBarController>());

    // Runs after the root screen is set, and again on every return to the foreground.
    checkVersion();

    // The three alert kinds are combined as flags in a single registration.
    PushService::shared().registerForRemoteNotificationTypes(PushService::typeBadge | PushService::typeSound | PushService::typeAlert);
    PushService::shared().setupWithOption(launchOptions);
    return true;
}

std::shared_ptr<ViewController> AppDelegate::newMainTabBarController()
{
    return std::make_shared<MainTabBarController>();
}

std::shared_ptr<ViewController> AppDelegate::newExchangeResultController()
{
    return std::make_shared<ExchangeResultController>();
}

std::shared_ptr<ViewController> AppDelegate::newCreditWebViewController(const std::string& url)
{
    return std::make_shared<CreditWebViewController>(url);
}

void AppDelegate::registerSmsAndShare()
{
    SmsVerification::shared().registerApp(key("sms.appKey"), key("sms.appSecret"));
    auto& share = ShareService::shared();
    share.registerApp(key("share.appKey"));
    share.connectWeChatSession(key("wechat.appId"), key("wechat.appSecret"));
    share.connectWeChatTimeline(key("wechat.appId"), key("wechat.appSecret"));
    share.connectSms();
    share.connectQQ(key("qq.appId"));
    share.connectQZone(key("qq.appId"), key("qzone.appSecret"));
}

// Walls 1 and 5 learn the user id only here: after a first login they keep none until
// the next launch.
void AppDelegate::setUpOfferWall1()
{
    auto& wall = OfferWall1Client::shared();
    wall.launch(key("wall1.appId"), key("wall1.appSecret"));
    wall.setUserId(storedPhoneNumber());
    wall.enable();
}

void AppDelegate::startOfferWall5()
{
    OfferWall5Client::shared().start(key("wall5.appKey"), storedPhoneNumber());
}

void AppDelegate::startAnalytics()
{
    UsageAnalytics::shared().start(key("analytics.appKey"), 1, "Web");
    UsageAnalytics::shared().setAppVersion(StringUUID::version());
}

void AppDelegate::networkStateChange()
{
    // The notification's own monitor is not asked: two fresh ones tell what is left.
    auto wifi = Reachability::reachabilityForLocalWiFi();
    auto internet = Reachability::reachabilityForInternetConnection();
    // Wi-Fi is tested first, so a device with both connections logs Wi-Fi. The user is told only
    // when both monitors report NotReachable.
    if (wifi->currentReachabilityStatus() != NetworkStatus::NotReachable)
        Log::write("WIFI网络");
    else if (internet->currentReachabilityStatus() != NetworkStatus::NotReachable)
        Log::write("手机自带网络");
    else
        Flashpane::showSuccess("当前网络不可用");
}

void AppDelegate::applicationDidEnterBackground(Application& app)
{
    // The badge is cleared both when leaving and when coming back.
    app.setApplicationIconBadgeNumber(0);
}

void AppDelegate::applicationWillEnterForeground(Application& app)
{
    // Each return to the foreground asks again, so a new card can land on one still showing; each
    // card's cancel removes only its own pair.
    checkVersion();
    app.setApplicationIconBadgeNumber(0);
    app.cancelAllLocalNotifications();
}

void AppDelegate::applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string& deviceToken)
{
    PushService::shared().registerDeviceToken(deviceToken);
}

void AppDelegate::applicationDidReceiveRemoteNotification(Application&, const Value& userInfo)
{
    PushService::shared().handleRemoteNotification(userInfo);
}

void AppDelegate::applicationDidReceiveRemoteNotificationFetchCompletionHandler(Application& app, const Value& userInfo, std::function<void(int)> completion)
{
    PushService::shared().handleRemoteNotification(userInfo);
    // The completion is called with 0 right away, before the logging, and is skipped when none was
    // given.
    if (completion)
        completion(0);
    Log::write(userInfo.dump());
    Log::write(app.applicationState() == ApplicationState::Active ? "active" : "inactive or background");
}

bool AppDelegate::applicationHandleOpenURL(Application&, const std::string& url)
{
    // Whether the URL was handled is the share service's answer, returned unchanged.
    return ShareService::shared().handleOpenURL(url, this);
}

bool AppDelegate::applicationOpenURLSourceApplicationAnnotation(Application&, const std::string& url, const std::string& sourceApplication, const Value& annotation)
{
    return ShareService::shared().handleOpenURL(url, sourceApplication, annotation, this);
}

// --- Update check ---

void AppDelegate::checkVersion()
{
    // The build number is read once, before the request, and compared as an integer when the
    // answer comes.
    Value build = AppEnvironment::shared().bundle().buildVersion;
    FirstHttpRequest::requestToCheckVersionWithCompleteBlock([weak = weakThis<AppDelegate>(), build](const std::shared_ptr<VersionModel>& model) {
        auto self = weak.lock();
        if (!self || !model)
            return;
        std::int32_t current = Values::intValue(build);
        // Example: with build 35, a minimum of 36 gives the forced card (style 1). A minimum of 30
        // and a newest of 40 gives the optional one (style 0). A newest of 35 or less gives
        // nothing.
        if (Values::intValue(model->minVersionApple()) > current)
            self->addCheckVersionViewWithmodel(model, 1);
        else if (Values::intValue(model->currentVersionApple()) > current)
            self->addCheckVersionViewWithmodel(model, 0);
    });
}

void AppDelegate::addCheckVersionViewWithmodel(const std::shared_ptr<VersionModel>& model, int style)
{
    auto window = m_window;
    // Without a window or a model, nothing is drawn.
    if (!window || !model)
        return;
    Rect screen = Screen::mainBounds();

    auto overlay = std::make_shared<View>(Rect { 0, 0, screen.width(), screen.height() });
    overlay->setBackgroundColor(Color::gray(40 / 255.0));
    overlay->setAlpha(0.6);
    window->addSubview(overlay);

    // A screen under 500 points tall puts the frame's top at a fifth of the height, for example 96
    // on 480. Taller screens use a quarter, for example 166.75 on 667. build then resizes the card
    // around the frame's centre, y + 100.
    double y = screen.height() < 500 ? screen.height() / 5 : screen.height() * 0.25;
    auto card = CheckVersionView::initWithFrame({ 20, y, screen.width() - 40, 200 }, updateText(model->updateInfoApple()), style);
    // Prompts may pile up: each card's "取消" removes its own pair, never the newest.
    std::weak_ptr<View> weakOverlay = overlay;
    std::weak_ptr<View> weakCard = card;
    // Tag 1 is 取消 and removes this pair. Any other tag (确定 is 2) opens the install link when the
    // system can, and leaves the card up.
    card->setSelectedBtn([weak = weakThis<AppDelegate>(), weakOverlay, weakCard](int tag) {
        if (tag == 1) {
            Log::write("取消");
            if (auto self = weak.lock())
                self->diss(weakOverlay.lock(), weakCard.lock());
            return;
        }
        std::string link = installLink();
        if (Application::shared().canOpenURL(link))
            Application::shared().openURL(link);
    });
    window->addSubview(card);

    // Only the newest pair is remembered, and only weakly, so the getters return null once it is
    // gone.
    m_view = overlay;
    m_versionView = card;
}

void AppDelegate::diss(const std::shared_ptr<View>& overlay, const std::shared_ptr<View>& card)
{
    // Either reference may have expired by the time of the tap, so each view is removed only when
    // present.
    if (overlay)
        overlay->removeFromSuperview();
    if (card)
        card->removeFromSuperview();
}

std::string AppDelegate::installLink()
{
    // The scheme and the query words are the installer's; the manifest lives on the
    // product's web host under the name the settings give it.
    const auto& environment = AppEnvironment::shared();
    return "itms-services:///?action=download-manifest&url=https://" + environment.serviceKey("product.webHost") + "/"
        + environment.serviceKey("update.manifestName") + ".plist";
}

// --- Push tags and alias ---

void AppDelegate::setTagsAliasWith(const std::optional<std::string>& alias, const std::optional<std::string>& registerTime)
{
    // Each tagging takes a new generation. A second tagging before the first answer also makes
    // that first answer send no alias and no date.
    std::uint64_t generation = ++m_taggingGeneration;
    ZJLocationManager::shareLocation()->getCurrentDetailAddress([weak = weakThis<AppDelegate>(), alias, registerTime, generation](const std::optional<std::string>& province, const std::optional<std::string>& city) {
        auto self = weak.lock();
        if (!self)
            return;
        if (generation != self->m_taggingGeneration) {
            // The alias was reset since (a logout): tag as a logged-out device.
            self->sendTags(std::nullopt, std::nullopt, province, city);
            return;
        }
        self->sendTags(alias, registerTime, province, city);
    });
}

void AppDelegate::sendTags(const std::optional<std::string>& alias, const std::optional<std::string>& registerTime,
    const std::optional<std::string>& province, const std::optional<std::string>& city)
{
    Log::write("别名:" + alias.value_or("(null)"));
    Log::write("provinceSrring" + province.value_or("(null)") + "cityString" + city.value_or("(null)"));

    Tags tags;
    // A missing or empty registration time gives the tag "N_login"; otherwise the time itself is
    // the tag.
    setTags(tags, MyTool::isEmpty(Values::fromString(registerTime)) ? std::string("N_login") : *registerTime);
    std::optional<std::string> tagProvince = province;
    std::optional<std::string> tagCity = city;
    // When no province comes back, both stored values replace the answer, including a city that
    // was found.
    if (!tagProvince) {
        // The lookup failed: fall back on the last place found.
        tagProvince = storedText("currentProvince");
        tagCity = storedText("currentCity");
    }
    // A city is tagged only together with a province.
    if (tagProvince) {
        setTags(tags, *tagProvince);
        if (tagCity)
            setTags(tags, *tagCity);
    }
    PushService::shared().setTagsAndAlias(tags, alias, tagsAliasResult());
}

void AppDelegate::setTags(Tags& tags, const std::string& tag)
{
    tags.insert(tag);
}

void AppDelegate::resetAlias(const std::string& alias)
{
    // An empty alias returns before the generation is bumped, so pending taggings still send their
    // alias.
    if (MyTool::isEmpty(Value(alias)))
        return;
    // The bump makes every location answer still pending send no alias or date.
    ++m_taggingGeneration;
    PushService::shared().setAlias(alias, tagsAliasResult());
}

PushService::TagsAliasCallback AppDelegate::tagsAliasResult()
{
    return [weak = weakThis<AppDelegate>()](int resultCode, const std::optional<Tags>& tags, const std::optional<std::string>& alias) {
        if (auto self = weak.lock())
            self->tagsAliasCallback(resultCode, tags, alias);
    };
}

void AppDelegate::tagsAliasCallback(int resultCode, const std::optional<Tags>& tags, const std::optional<std::string>& alias)
{
    Log::write("TagsAlias回调:" + std::to_string(resultCode) + ", \ntags: " + logSet(tags).value_or("(null)") + ", \nalias: " + alias.value_or("(null)") + "\n");
}

std::optional<std::string> AppDelegate::logSet(const std::optional<Tags>& tags)
{
    // A missing set and an empty set both give none, which the log shows as "(null)".
    if (!tags || tags->empty())
        return std::nullopt;
    // Example: the tags a and b give "{(\n    a,\n    b\n)}".
    std::string text = "{(\n";
    bool first = true;
    for (const auto& tag : *tags) {
        if (!first)
            text += ",\n";
        text += "    " + tag;
        first = false;
    }
    return text + "\n)}";
}

void AppDelegate::analyseInput(std::optional<std::string>& alias, std::optional<Tags>& tags)
{
    // Example: alias "" becomes none. A tag set {""} becomes none, while {"", "x"} is kept whole.
    if (alias && alias->empty())
        alias.reset();
    if (!tags)
        return;
    bool allEmpty = true;
    for (const auto& tag : *tags)
        allEmpty = allEmpty && tag.empty();
    if (allEmpty)
        tags.reset();
}
