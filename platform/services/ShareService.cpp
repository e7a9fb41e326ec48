/*
 * Keeps the sharing client's state in one process-wide instance: the app key, the connected
 * platforms with their ids, and at most one presentation with the sheet drawn for it. A show call
 * replaces the presentation and rebuilds the sheet. Picking a platform turns a picker into that
 * platform's editor. Publish or cancel end the presentation through deliver, which takes the sheet
 * down and posts the result handler to the main run loop. Public actions are recorded in the call
 * log, with secrets passed through redaction, and the scripted answers take effect at the point
 * where they apply.
 */
#include "platform/services/ShareService.h"

#include "platform/foundation/RunLoop.h"
#include "platform/services/ShareActionSheetView.h"
#include "platform/services/ShareEditorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <utility>

namespace platform {

namespace {

// Flattens content for the call log; the picture is logged as its address or null, and the media
// type as its number.
Value contentValue(const ShareContent& content)
{
    return {
        { "text", content.text },
        { "defaultContent", content.defaultContent },
        { "image", content.image ? Value(content.image->url) : Value(nullptr) },
        { "title", content.title },
        { "url", content.url },
        { "description", content.description },
        { "mediaType", static_cast<int>(content.mediaType) },
    };
}

// Platforms are logged by number and custom items by title and icon; a custom entry holding a null
// pointer is left out, so the logged list can be shorter than the given one.
Value entriesValue(const ShareList& entries)
{
    Value list = Value::array();
    for (auto& entry : entries) {
        if (auto* platform = std::get_if<SharePlatform>(&entry))
            list.push_back(static_cast<int>(*platform));
        else if (auto& item = std::get<std::shared_ptr<ShareCustomItem>>(entry))
            list.push_back({ { "title", item->title }, { "icon", item->iconName } });
    }
    return list;
}

// How the client's picker shows each platform: its own name and bundle picture.
struct PlatformLook {
    SharePlatform platform;
    const char* name;
    const char* iconName;
};

constexpr PlatformLook platformLooks[] = {
    { SharePlatform::QQ, "QQ", "icon_share_qq" },
    { SharePlatform::QZone, "QQ空间", "icon_share_qqzone" },
    { SharePlatform::WeChatSession, "微信好友", "icon_share_wechat" },
    { SharePlatform::WeChatTimeline, "微信朋友圈", "icon_share_circle" },
    { SharePlatform::Sms, "短信", "icon_share_sms" },
};

// A linear search of the table; a platform not in it yields nullptr, which platformName and
// platformIconName turn into an empty string.
const PlatformLook* lookOf(SharePlatform platform)
{
    for (const auto& look : platformLooks)
        if (look.platform == platform)
            return &look;
    return nullptr;
}

bool equalsIgnoringCase(const std::string& a, const std::string& b)
{
    // Sizes are compared first so std::equal never reads past b; bytes pass through unsigned char
    // because std::tolower takes no negative values other than EOF.
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) { return std::tolower(x) == std::tolower(y); });
}

}

ShareService& ShareService::shared()
{
    static ShareService instance;
    return instance;
}

void ShareService::resetForTesting()
{
    // Move-assigns a default-built instance, so connections, presentation, sheet pointer, scripted
    // answers and the log all start over.
    shared() = ShareService();
}

void ShareService::registerApp(const std::string& appKey)
{
    m_log.record("registerApp", { { "appKey", appKey } });
    m_appKey = appKey;
}

void ShareService::connectWeChatSession(const std::string& appId, const std::string& appSecret)
{
    m_log.record("connectWeChatSession", { { "appId", appId }, { "appSecret", ServiceCallLog::redacted(appSecret) } });
    m_connected[SharePlatform::WeChatSession] = appId;
}

void ShareService::connectWeChatTimeline(const std::string& appId, const std::string& appSecret)
{
    m_log.record("connectWeChatTimeline", { { "appId", appId }, { "appSecret", ServiceCallLog::redacted(appSecret) } });
    m_connected[SharePlatform::WeChatTimeline] = appId;
}

void ShareService::connectSms()
{
    m_log.record("connectSms");
    // SMS needs no id and is stored with an empty one: isConnected reports it, but answersURL
    // skips it.
    m_connected[SharePlatform::Sms] = "";
}

void ShareService::connectQQ(const std::string& appId)
{
    m_log.record("connectQQ", { { "appId", appId } });
    m_connected[SharePlatform::QQ] = appId;
}

void ShareService::connectQZone(const std::string& appKey, const std::string& appSecret)
{
    m_log.record("connectQZone", { { "appKey", appKey }, { "appSecret", ServiceCallLog::redacted(appSecret) } });
    m_connected[SharePlatform::QZone] = appKey;
}

bool ShareService::isConnected(SharePlatform platform) const
{
    return m_connected.contains(platform);
}

bool ShareService::answersURL(const std::string& url) const
{
    // A scripted answer wins over the scheme check for every URL until it is set back to nothing.
    if (m_openURLAnswer)
        return *m_openURLAnswer;
    auto colon = url.find("://");
    if (colon == std::string::npos)
        return false;
    std::string scheme = url.substr(0, colon);
    // The schemes the platforms' apps call back with: WeChat uses its application id,
    // QQ "tencent" with the id and "QQ" with the id as eight hexadecimal digits.
    for (auto& [platform, appId] : m_connected) {
        // A platform connected without an id can never match.
        if (appId.empty())
            continue;
        // WeChat ids are compared whole with the scheme; every other platform goes on to the
        // QQ-style checks.
        if (platform == SharePlatform::WeChatSession || platform == SharePlatform::WeChatTimeline) {
            if (equalsIgnoringCase(scheme, appId))
                return true;
        } else if (equalsIgnoringCase(scheme, "tencent" + appId)) {
            return true;
        } else if (appId.find_first_not_of("0123456789") == std::string::npos && appId.size() <= 10) {
            char hex[16];
            std::snprintf(hex, sizeof hex, "QQ%08llX", std::stoull(appId));
            if (equalsIgnoringCase(scheme, hex))
                return true;
        }
    }
    return false;
}

bool ShareService::handleOpenURL(const std::string& url, const void* weChatDelegate)
{
    // Only whether a delegate was passed is logged, never the pointer.
    m_log.record("handleOpenURL", { { "url", url }, { "weChatDelegate", weChatDelegate != nullptr } });
    return answersURL(url);
}

bool ShareService::handleOpenURL(const std::string& url, const std::string& sourceApplication, const Value& annotation, const void* weChatDelegate)
{
    m_log.record("handleOpenURL", { { "url", url }, { "sourceApplication", sourceApplication }, { "annotation", annotation }, { "weChatDelegate", weChatDelegate != nullptr } });
    return answersURL(url);
}

std::shared_ptr<ShareCustomItem> ShareService::shareActionSheetItem(std::string title, std::string iconName, std::function<void()> clickHandler)
{
    return std::make_shared<ShareCustomItem>(ShareCustomItem { std::move(title), std::move(iconName), std::move(clickHandler) });
}

ShareContent ShareService::content(std::string text, std::string defaultContent, std::optional<ShareImage> image,
    std::string title, std::string url, std::string description, ShareMediaType mediaType)
{
    return { std::move(text), std::move(defaultContent), std::move(image), std::move(title), std::move(url), std::move(description), mediaType };
}

std::string ShareService::platformName(SharePlatform platform)
{
    const PlatformLook* look = lookOf(platform);
    return look ? look->name : "";
}

std::string ShareService::platformIconName(SharePlatform platform)
{
    const PlatformLook* look = lookOf(platform);
    return look ? look->iconName : "";
}

void ShareService::showShareActionSheet(const ShareList& entries, const ShareContent& content, bool statusBarTips, ShareResultHandler result)
{
    m_log.record("showShareActionSheet", { { "entries", entriesValue(entries) }, { "content", contentValue(content) }, { "statusBarTips", statusBarTips } });
    // Replaces any presentation already up; the replaced one's result handler is never called.
    m_presentation = SharePresentation { SharePresentation::Kind::Picker, entries, std::nullopt, content, statusBarTips, std::move(result) };
    putUpSheet();
}

void ShareService::showShareView(SharePlatform platform, const ShareContent& content, bool statusBarTips, ShareResultHandler result)
{
    m_log.record("showShareView", { { "platform", static_cast<int>(platform) }, { "content", contentValue(content) }, { "statusBarTips", statusBarTips } });
    m_presentation = SharePresentation { SharePresentation::Kind::Editor, {}, platform, content, statusBarTips, std::move(result) };
    putUpSheet();
}

void ShareService::putUpSheet()
{
    // The old sheet is always dismissed first, so when there is no presentation or no key window
    // the call leaves no sheet at all.
    takeDownSheet();
    auto window = Application::shared().keyWindow();
    if (!m_presentation || !window)
        return;
    // The sheet's buttons reach the client through shared(): the client outlives any
    // sheet, and a sheet that is leaving takes no more taps.
    if (m_presentation->kind == SharePresentation::Kind::Editor) {
        // An editor without a platform is titled with WeChatTimeline's name.
        SharePlatform platform = m_presentation->platform.value_or(SharePlatform::WeChatTimeline);
        m_sheet = std::make_shared<ShareEditorView>(platformName(platform), m_presentation->content,
            [] { shared().publish(); }, [] { shared().cancel(); });
    } else {
        // Each entry yields exactly one shown entry, and a null custom item yields an empty one,
        // so the sheet's tap index lines up with the entries list.
        std::vector<ShareActionSheetView::Entry> shown;
        for (const auto& entry : m_presentation->entries) {
            if (const auto* platform = std::get_if<SharePlatform>(&entry))
                shown.push_back({ platformName(*platform), platformIconName(*platform) });
            else if (const auto& item = std::get<std::shared_ptr<ShareCustomItem>>(entry))
                shown.push_back({ item->title, item->iconName });
            else
                shown.push_back({});
        }
        // The callback keeps its own copy of the entries, so an index still resolves after the
        // presentation's list is cleared. The pick functions re-check that a picker is still up.
        m_sheet = std::make_shared<ShareActionSheetView>(shown, [entries = m_presentation->entries](std::size_t index) {
            if (index >= entries.size())
                return;
            if (const auto* platform = std::get_if<SharePlatform>(&entries[index]))
                shared().pickPlatform(*platform);
            else if (const auto& item = std::get<std::shared_ptr<ShareCustomItem>>(entries[index]))
                shared().pickCustomItem(item->title);
        }, [] { shared().cancel(); });
    }
    m_sheet->showIn(*window);
}

void ShareService::takeDownSheet()
{
    // m_sheet is cleared before dismiss runs, so any call that reaches takeDownSheet again during
    // dismissal finds nothing to take down.
    if (auto sheet = std::exchange(m_sheet, nullptr))
        sheet->dismiss();
}

bool ShareService::pickPlatform(SharePlatform platform)
{
    if (!m_presentation || m_presentation->kind != SharePresentation::Kind::Picker)
        return false;
    auto& entries = m_presentation->entries;
    // Only a platform actually offered may be picked; custom entries never match.
    bool offered = std::any_of(entries.begin(), entries.end(), [&](auto& entry) {
        auto* offeredPlatform = std::get_if<SharePlatform>(&entry);
        return offeredPlatform && *offeredPlatform == platform;
    });
    if (!offered)
        return false;
    m_log.record("pickPlatform", { { "platform", static_cast<int>(platform) } });
    // The picker gives way to that platform's editor, with the same content and handler.
    m_presentation->kind = SharePresentation::Kind::Editor;
    // The content, status-bar flag and result handler stay. The entries are cleared because an
    // editor has none, and putUpSheet swaps the picker sheet for the editor's.
    m_presentation->platform = platform;
    m_presentation->entries.clear();
    putUpSheet();
    return true;
}

bool ShareService::pickCustomItem(const std::string& title)
{
    if (!m_presentation || m_presentation->kind != SharePresentation::Kind::Picker)
        return false;
    // The first custom entry with that title wins; later entries with the same title are never
    // reached.
    for (auto& entry : m_presentation->entries) {
        auto* item = std::get_if<std::shared_ptr<ShareCustomItem>>(&entry);
        if (!item || !*item || (*item)->title != title)
            continue;
        m_log.record("pickCustomItem", { { "title", title } });
        // The handler is copied out before the reset destroys the entries holding the item. The
        // share's own result handler is dropped uncalled, and the item's handler runs on a later
        // turn of the main loop, after the sheet is down.
        auto handler = (*item)->clickHandler;
        m_presentation.reset();
        takeDownSheet();
        RunLoop::main().post([handler = std::move(handler)] {
            if (handler)
                handler();
        });
        return true;
    }
    return false;
}

bool ShareService::publish()
{
    // Needs an editor with a platform; both showShareView and pickPlatform set one.
    if (!m_presentation || m_presentation->kind != SharePresentation::Kind::Editor || !m_presentation->platform)
        return false;
    m_log.record("publish", { { "platform", static_cast<int>(*m_presentation->platform) }, { "content", contentValue(m_presentation->content) } });
    finish(*m_presentation->platform);
    return true;
}

bool ShareService::cancel()
{
    if (!m_presentation)
        return false;
    m_log.record("cancel");
    // The platform is empty for a picker closed without a choice and set for an editor.
    deliver({ m_presentation->platform, ShareState::Cancel, std::nullopt, true });
    return true;
}

void ShareService::setAppInstalled(SharePlatform platform, bool installed)
{
    // One flag covers both WeChat targets and one both QQ targets; SMS has no flag, so it never
    // fails as missing.
    switch (platform) {
    case SharePlatform::WeChatSession:
    case SharePlatform::WeChatTimeline:
        m_weChatInstalled = installed;
        break;
    case SharePlatform::QQ:
    case SharePlatform::QZone:
        m_qqInstalled = installed;
        break;
    case SharePlatform::Sms:
        break;
    }
}

void ShareService::setNextShareResult(ShareState state, std::optional<ServiceError> error)
{
    m_nextResult = Scripted { state, std::move(error) };
}

void ShareService::finish(SharePlatform platform)
{
    // A scripted result is used once and wins over the installed checks: a scripted Fail ends a
    // WeChat share as Fail even with WeChat installed.
    if (auto scripted = std::exchange(m_nextResult, std::nullopt)) {
        deliver({ platform, scripted->state, std::move(scripted->error), true });
        return;
    }
    bool weChat = platform == SharePlatform::WeChatSession || platform == SharePlatform::WeChatTimeline;
    bool qq = platform == SharePlatform::QQ || platform == SharePlatform::QZone;
    // With both apps marked installed, every unscripted share succeeds.
    if (weChat && !m_weChatInstalled) {
        deliver({ platform, ShareState::Fail, ServiceError { shareErrorWeChatNotInstalled, "尚未安装微信" }, true });
        return;
    }
    if (qq && !m_qqInstalled) {
        deliver({ platform, ShareState::Fail, ServiceError { shareErrorQQNotInstalled, "尚未安装QQ" }, true });
        return;
    }
    deliver({ platform, ShareState::Success, std::nullopt, true });
}

// Requires a presentation, which publish and cancel check before calling; the handler is moved out
// before the presentation is reset.
void ShareService::deliver(ShareResult result)
{
    // The screen goes away first, as the real client's does, then the answer comes later.
    auto handler = std::move(m_presentation->result);
    m_presentation.reset();
    takeDownSheet();
    m_log.record("result", { { "platform", result.platform ? Value(static_cast<int>(*result.platform)) : Value(nullptr) },
                               { "state", static_cast<int>(result.state) },
                               { "errorCode", result.error ? Value(result.error->code) : Value(nullptr) } });
    // Posting makes the handler run after the current call has returned, with the presentation and
    // sheet already gone, so it may start a new share at once.
    RunLoop::main().post([handler = std::move(handler), result = std::move(result)] {
        if (handler)
            handler(result);
    });
}

}
