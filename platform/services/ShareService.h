#pragma once

#include "platform/services/ServiceCallLog.h"
#include "platform/services/ShareTypes.h"

#include <map>
#include <memory>
#include <optional>
#include <string>

namespace platform {

class SheetView;

// Stand-in for the social-sharing client (WeChat chat and Moments, QQ, QZone, SMS). The
// picker or editor the app asked for is shown as a sheet over the app's key window
// (ShareActionSheetView, ShareEditorView) and kept as data (presentation()); the person's
// taps on the sheet, or a test's calls below, pick a platform (which opens its editor),
// run a custom entry, publish or cancel. The result comes later on the main loop.
class ShareService {
public:
    static ShareService& shared();
    static void resetForTesting();

    void registerApp(const std::string& appKey);
    void connectWeChatSession(const std::string& appId, const std::string& appSecret);
    void connectWeChatTimeline(const std::string& appId, const std::string& appSecret);
    void connectSms();
    void connectQQ(const std::string& appId);
    void connectQZone(const std::string& appKey, const std::string& appSecret);

    // Every URL the app is opened with. Yes when it belongs to a connected platform. The
    // WeChat callback object is only passed through; nothing is called on it.
    bool handleOpenURL(const std::string& url, const void* weChatDelegate);
    bool handleOpenURL(const std::string& url, const std::string& sourceApplication, const Value& annotation, const void* weChatDelegate);

    static std::shared_ptr<ShareCustomItem> shareActionSheetItem(std::string title, std::string iconName, std::function<void()> clickHandler);
    static ShareList customShareList(ShareList entries) { return entries; }
    static ShareImage imageWithUrl(std::string url) { return { std::move(url) }; }
    static ShareContent content(std::string text, std::string defaultContent, std::optional<ShareImage> image,
        std::string title, std::string url, std::string description, ShareMediaType mediaType);

    // The client's own name and bundle picture of each platform, as its picker shows them.
    static std::string platformName(SharePlatform);
    static std::string platformIconName(SharePlatform);

    // The platform picker with the given entries.
    void showShareActionSheet(const ShareList& entries, const ShareContent& content, bool statusBarTips, ShareResultHandler result);
    // One platform's share editor, without the picker.
    void showShareView(SharePlatform platform, const ShareContent& content, bool statusBarTips, ShareResultHandler result);

    // --- What is on screen, and the user's hand on it (the sheet's buttons and tests) ---
    const std::optional<SharePresentation>& presentation() const { return m_presentation; }
    // The sheet on the key window for the presentation; nullptr when there is none or no
    // window to put it on.
    const std::shared_ptr<SheetView>& sheet() const { return m_sheet; }
    // Picker: open that platform's editor with the same content. False when no picker
    // offers it.
    bool pickPlatform(SharePlatform platform);
    // Picker: tap the custom entry of that title; its handler runs later. False when absent.
    bool pickCustomItem(const std::string& title);
    // Editor: send the share; the result follows (a missing app fails here).
    bool publish();
    // Picker or editor: close it; the result reports a cancel.
    bool cancel();

    // --- Scripting ---
    // Whether WeChat / QQ are on the device; a share through a missing app fails with the
    // client's not-installed code.
    void setAppInstalled(SharePlatform platform, bool installed);
    // The next share ends with this state and error instead of its natural outcome.
    void setNextShareResult(ShareState state, std::optional<ServiceError> error = std::nullopt);
    // The next URLs are answered with this instead of the platform check (nothing: check again).
    void setOpenURLAnswer(std::optional<bool> answer) { m_openURLAnswer = answer; }

    const std::string& appKey() const { return m_appKey; }
    bool isConnected(SharePlatform platform) const;
    const ServiceCallLog& log() const { return m_log; }

private:
    ShareService() = default;
    bool answersURL(const std::string& url) const;
    // Shows the sheet of the presentation in place of the one up before.
    void putUpSheet();
    void takeDownSheet();
    void finish(SharePlatform platform);
    void deliver(ShareResult result);

    struct Scripted {
        ShareState state;
        std::optional<ServiceError> error;
    };

    ServiceCallLog m_log { "share" };
    std::string m_appKey;
    std::map<SharePlatform, std::string> m_connected; // platform -> application id
    std::optional<SharePresentation> m_presentation;
    std::shared_ptr<SheetView> m_sheet;
    bool m_weChatInstalled { true };
    bool m_qqInstalled { true };
    std::optional<Scripted> m_nextResult;
    std::optional<bool> m_openURLAnswer;
};

}
