#pragma once

#include "platform/services/ServiceCallLog.h"

#include <functional>
#include <optional>
#include <set>
#include <string>

namespace platform {

// Stand-in for the push-notification service's client. It keeps what the app handed it
// (notification types, launch options, device token, incoming payloads) and the tags and
// alias it was last given; each tagging answers a result code later on the main run loop.
class PushService {
public:
    using Tags = std::set<std::string>;
    // Result code (0 success), then the tags and alias the answer is about.
    using TagsAliasCallback = std::function<void(int resultCode, const std::optional<Tags>& tags, const std::optional<std::string>& alias)>;

    static constexpr int typeBadge = 1;
    static constexpr int typeSound = 2;
    static constexpr int typeAlert = 4;

    static PushService& shared();
    static void resetForTesting();

    void registerForRemoteNotificationTypes(int types);
    void setupWithOption(const OptionalValue& launchOptions);
    void registerDeviceToken(const std::string& deviceToken);
    void handleRemoteNotification(const Value& payload);
    // A nil alias leaves the service's alias as it is; tags replace the device's tags.
    void setTagsAndAlias(const Tags& tags, const std::optional<std::string>& alias, TagsAliasCallback result);
    void setAlias(const std::optional<std::string>& alias, TagsAliasCallback result);

    // --- Scripting ---
    // The next tagging answers this code (e.g. 6002, a time-out) and changes nothing.
    void setNextResultCode(std::optional<int> code) { m_nextResultCode = code; }

    // What the service holds for this device after the taggings that succeeded.
    const std::optional<Tags>& tags() const { return m_tags; }
    const std::optional<std::string>& alias() const { return m_alias; }
    const ServiceCallLog& log() const { return m_log; }

private:
    PushService() = default;
    void answer(const std::optional<Tags>& tags, const std::optional<std::string>& alias, TagsAliasCallback result);

    ServiceCallLog m_log { "push" };
    std::optional<Tags> m_tags;
    std::optional<std::string> m_alias;
    std::optional<int> m_nextResultCode;
};

}
