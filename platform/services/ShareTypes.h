#pragma once

#include "platform/services/ServiceError.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform {

// The sharing client's platform types; the numbers are the client's own.
enum class SharePlatform : int {
    QZone = 6,
    Sms = 19,
    WeChatSession = 22,
    WeChatTimeline = 23,
    QQ = 24,
};

// The states a share result reports; callers act on success and failure.
enum class ShareState : int {
    Begin = 0,
    Success = 1,
    Fail = 2,
    Cancel = 3,
};

enum class ShareMediaType : int {
    Text = 0,
    Image = 1,
    WebPage = 2, // a link card with title, description and picture
};

// Error codes the client reports when the platform's own app is missing.
constexpr int shareErrorWeChatNotInstalled = -22003;
constexpr int shareErrorQQNotInstalled = -24002;

// A picture given by its web address.
struct ShareImage {
    std::string url;
};

struct ShareContent {
    std::string text;
    std::string defaultContent;
    std::optional<ShareImage> image;
    std::string title;
    std::string url;
    std::string description;
    ShareMediaType mediaType { ShareMediaType::Text };
};

// An entry of the platform picker that runs the app's own handler instead of sharing.
struct ShareCustomItem {
    std::string title;
    std::string iconName; // a bundle image
    std::function<void()> clickHandler;
};

// One entry of the picker, in display order.
using ShareListEntry = std::variant<SharePlatform, std::shared_ptr<ShareCustomItem>>;
using ShareList = std::vector<ShareListEntry>;

struct ShareResult {
    std::optional<SharePlatform> platform; // none when the picker was closed without a choice
    ShareState state { ShareState::Begin };
    std::optional<ServiceError> error;     // set on failure
    bool end { true };
};
using ShareResultHandler = std::function<void(const ShareResult&)>;

// What the client has on screen: the picker of platforms or one platform's editor. The
// app draws nothing for it; the desktop host shows it and a test reads it.
struct SharePresentation {
    enum class Kind { Picker, Editor };
    Kind kind { Kind::Picker };
    ShareList entries;              // the picker's entries
    std::optional<SharePlatform> platform; // the editor's platform
    ShareContent content;
    bool statusBarTips { false };
    ShareResultHandler result;
};

}
