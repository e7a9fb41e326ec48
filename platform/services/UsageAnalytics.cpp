/*
 * Implements the shared analytics object: each call writes its name and arguments to the service
 * log, then stores the arguments for the getters.
 */
#include "platform/services/UsageAnalytics.h"

namespace platform {

UsageAnalytics& UsageAnalytics::shared()
{
    static UsageAnalytics instance;
    return instance;
}

void UsageAnalytics::resetForTesting()
{
    // Assigns a freshly built object over the shared one, so the log, started flag and stored
    // values return to their defaults while references taken from shared() stay valid.
    shared() = UsageAnalytics();
}

void UsageAnalytics::start(const std::string& appKey, int reportPolicy, const std::string& channelId)
{
    m_log.record("start", { { "appKey", appKey }, { "reportPolicy", reportPolicy }, { "channelId", channelId } });
    m_started = true;
    m_appKey = appKey;
    m_reportPolicy = reportPolicy;
    m_channelId = channelId;
}

void UsageAnalytics::setAppVersion(const std::string& version)
{
    m_log.record("setAppVersion", { { "version", version } });
    m_appVersion = version;
}

}
