#pragma once

#include "platform/services/ServiceCallLog.h"
#include "platform/services/ShareTypes.h"

#include <map>
#include <optional>
#include <string>

namespace platform {

// Stand-in for the social-sharing client (WeChat chat and Moments, QQ, QZone, SMS). It
// keeps the picker or editor the app asked for as data until a test or the desktop host
// picks a platform, publishes or cancels; the result then comes later on the main loop.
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

    // The platform picker with the given entries.
    void showShareActionSheet(const ShareList& entries, const ShareContent& content, bool statusBarTips, ShareResultHandler result);
    // One platform's share editor, without the picker.
    void showShareView(SharePlatform platform, const ShareContent& content, bool statusBarTips, ShareResultHandler result);

    // --- What is on screen, and the user's hand on it (tests and the desktop host) ---
    const std::optional<SharePresentation>& presentation() const { return m_presentation; }
    // Picker: share to that platform. False when no picker offers it.
    bool pickPlatform(SharePlatform platform);
    // Picker: tap the custom entry of that title; its handler runs later. False when absent.
    bool pickCustomItem(const std::string& title);
    // Editor: send the share.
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
    bool m_weChatInstalled { true };
    bool m_qqInstalled { true };
    std::optional<Scripted> m_nextResult;
    std::optional<bool> m_openURLAnswer;
};

}
