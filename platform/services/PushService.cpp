#include "platform/services/PushService.h"

#include "platform/foundation/RunLoop.h"

#include <utility>

namespace platform {

namespace {
Value nilOr(const std::optional<std::string>& text)
{
    // Missing text is written into the log as null rather than left out.
    return text ? Value(*text) : Value(nullptr);
}
}

PushService& PushService::shared()
{
    static PushService instance;
    return instance;
}

void PushService::resetForTesting()
{
    shared() = PushService();
}

void PushService::registerForRemoteNotificationTypes(int types)
{
    m_log.record("registerForRemoteNotificationTypes", { { "types", types } });
}

void PushService::setupWithOption(const OptionalValue& launchOptions)
{
    m_log.record("setupWithOption", { { "launchOptions", launchOptions.value_or(Value(nullptr)) } });
}

void PushService::registerDeviceToken(const std::string& deviceToken)
{
    m_log.record("registerDeviceToken", { { "deviceToken", deviceToken } });
}

void PushService::handleRemoteNotification(const Value& payload)
{
    m_log.record("handleRemoteNotification", { { "payload", payload } });
}

void PushService::setTagsAndAlias(const Tags& tags, const std::optional<std::string>& alias, TagsAliasCallback result)
{
    m_log.record("setTagsAndAlias", { { "tags", tags }, { "alias", nilOr(alias) } });
    answer(tags, alias, std::move(result));
}

void PushService::setAlias(const std::optional<std::string>& alias, TagsAliasCallback result)
{
    m_log.record("setAlias", { { "alias", nilOr(alias) } });
    // No tags are passed here, so a successful alias change leaves the held tags as they were.
    answer(std::nullopt, alias, std::move(result));
}

void PushService::answer(const std::optional<Tags>& tags, const std::optional<std::string>& alias, TagsAliasCallback result)
{
    // Reading the scripted code clears it, so it affects one tagging, and the code defaults to 0.
    // For example, setNextResultCode(6002) then setAlias("a") answers 6002 and keeps the old
    // alias; the next call succeeds.
    int code = std::exchange(m_nextResultCode, std::nullopt).value_or(0);
    if (code == 0) {
        if (tags)
            m_tags = tags;
        if (alias)
            m_alias = alias;
    }
    RunLoop::main().post([result = std::move(result), code, tags, alias] {
        if (result)
            result(code, tags, alias);
    });
}

}
