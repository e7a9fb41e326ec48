#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/Reachability.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Reachability, SwitchingTheNetworkNotifiesEachStartedMonitorWhoseStatusChanges)
{
    testing_support::TempHome home;
    Reachability::setNetworkStatus(NetworkStatus::ReachableViaWiFi);
    RunLoop::main().runUntilIdle();

    auto internet = Reachability::reachabilityForInternetConnection();
    auto wifi = Reachability::reachabilityForLocalWiFi();
    auto stopped = Reachability::reachabilityForInternetConnection();
    internet->startNotifier();
    wifi->startNotifier();
    stopped->startNotifier();
    stopped->stopNotifier();

    auto observer = std::make_shared<int>(0);
    std::vector<const void*> senders;
    NotificationCenter::defaultCenter().addObserver(observer, Reachability::changedNotification, nullptr,
        [&](const Notification& n) { senders.push_back(n.object); });

    struct {
        NetworkStatus to;
        NetworkStatus internet;
        NetworkStatus wifi;
        std::vector<const void*> notified;
    } steps[] = {
        { NetworkStatus::ReachableViaWWAN, NetworkStatus::ReachableViaWWAN, NetworkStatus::NotReachable, { internet.get(), wifi.get() } },
        { NetworkStatus::NotReachable, NetworkStatus::NotReachable, NetworkStatus::NotReachable, { internet.get() } },
        { NetworkStatus::NotReachable, NetworkStatus::NotReachable, NetworkStatus::NotReachable, {} },
        { NetworkStatus::ReachableViaWiFi, NetworkStatus::ReachableViaWiFi, NetworkStatus::ReachableViaWiFi, { internet.get(), wifi.get() } },
    };
    for (const auto& step : steps) {
        senders.clear();
        Reachability::setNetworkStatus(step.to);
        EXPECT_TRUE(senders.empty()); // delivered by the main loop, never inside the switch
        RunLoop::main().runUntilIdle();
        EXPECT_EQ(senders, step.notified);
        EXPECT_EQ(internet->currentReachabilityStatus(), step.internet);
        EXPECT_EQ(wifi->currentReachabilityStatus(), step.wifi);
    }

    // A monitor released before the loop runs posts nothing.
    senders.clear();
    Reachability::setNetworkStatus(NetworkStatus::ReachableViaWWAN);
    wifi.reset();
    RunLoop::main().runUntilIdle();
    EXPECT_EQ(senders, std::vector<const void*> { internet.get() });
    Reachability::setNetworkStatus(NetworkStatus::ReachableViaWiFi);
}
