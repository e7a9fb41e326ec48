#pragma once

#include <memory>
#include <string>

namespace platform {

enum class NetworkStatus { NotReachable, ReachableViaWiFi, ReachableViaWWAN };

// A network-reachability monitor. There is no radio to watch here: the network is a
// process-wide state that the desktop host (or a test) switches. After each switch,
// every monitor whose notifier runs and whose status it changes posts the change
// notification, with itself as the sender, on the main loop.
class Reachability : public std::enable_shared_from_this<Reachability> {
public:
    static constexpr const char* changedNotification = "kNetworkReachabilityChangedNotification";

    // A monitor of any internet connection: Wi-Fi or the mobile network.
    static std::shared_ptr<Reachability> reachabilityForInternetConnection();
    // A monitor of the local Wi-Fi only.
    static std::shared_ptr<Reachability> reachabilityForLocalWiFi();

    bool startNotifier();
    void stopNotifier();
    NetworkStatus currentReachabilityStatus() const;

    // The network the device is on. Wi-Fi when nothing has switched it.
    static NetworkStatus networkStatus();
    static void setNetworkStatus(NetworkStatus status);

    ~Reachability();

private:
    explicit Reachability(bool wifiOnly) : m_wifiOnly(wifiOnly) {}
    NetworkStatus statusFor(NetworkStatus network) const;
    bool m_wifiOnly;
    bool m_notifying { false };
};

}
