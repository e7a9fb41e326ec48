/*
 * Declares a single shared analytics object: start and setAppVersion write each call to a log
 * named "analytics" and keep their arguments, which the getters read back, and resetForTesting
 * puts everything back to defaults.
 */
#pragma once

#include "platform/services/ServiceCallLog.h"

#include <string>

namespace platform {

// Stand-in for the usage-analytics client: it only keeps how the app started it.
class UsageAnalytics {
public:
    static UsageAnalytics& shared();
    static void resetForTesting();

    void start(const std::string& appKey, int reportPolicy, const std::string& channelId);
    void setAppVersion(const std::string& version);

    bool isStarted() const { return m_started; }
    const std::string& appKey() const { return m_appKey; }
    int reportPolicy() const { return m_reportPolicy; }
    const std::string& channelId() const { return m_channelId; }
    const std::string& appVersion() const { return m_appVersion; }
    const ServiceCallLog& log() const { return m_log; }

private:
    // Private so shared() is the only way to reach an instance.
    UsageAnalytics() = default;

    ServiceCallLog m_log { "analytics" };
    // Only start sets this to true, and only resetForTesting clears it again.
    bool m_started { false };
    std::string m_appKey;
    int m_reportPolicy { 0 };
    std::string m_channelId;
    std::string m_appVersion;
};

}
