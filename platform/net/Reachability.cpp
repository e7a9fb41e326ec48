/*
 * Keeps one process-wide network state and a registry of the monitors whose notifiers run.
 * setNetworkStatus swaps the state, copies the registry and posts one main-loop task per monitor;
 * that task posts the change notification only if the monitor still lives, still notifies, and
 * sees a different status through its Wi-Fi filter.
 */
#include "platform/net/Reachability.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <vector>

namespace platform {

namespace {

// Starts as Wi-Fi, so a monitor reads reachable until something switches the network.
std::atomic<NetworkStatus> g_network { NetworkStatus::ReachableViaWiFi };

struct Registry {
    std::mutex mutex;
    std::vector<std::weak_ptr<Reachability>> notifying;
};

Registry& registry()
{
    static Registry* r = new Registry; // never destroyed: monitors may outlive statics
    return *r;
}

}

std::shared_ptr<Reachability> Reachability::reachabilityForInternetConnection()
{
    return std::shared_ptr<Reachability>(new Reachability(false));
}

std::shared_ptr<Reachability> Reachability::reachabilityForLocalWiFi()
{
    return std::shared_ptr<Reachability>(new Reachability(true));
}

Reachability::~Reachability()
{
    if (m_notifying)
        stopNotifier();
}

// Example: a Wi-Fi monitor maps ReachableViaWWAN to NotReachable, while an internet monitor passes
// it through unchanged.
NetworkStatus Reachability::statusFor(NetworkStatus network) const
{
    if (m_wifiOnly && network != NetworkStatus::ReachableViaWiFi)
        return NetworkStatus::NotReachable;
    return network;
}

NetworkStatus Reachability::currentReachabilityStatus() const { return statusFor(g_network.load()); }

bool Reachability::startNotifier()
{
    if (m_notifying)
        return true;
    m_notifying = true;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    r.notifying.push_back(weak_from_this());
    return true;
}

void Reachability::stopNotifier()
{
    m_notifying = false;
    auto& r = registry();
    std::lock_guard lock(r.mutex);
    // In the destructor the weak pointer to this has already expired, so the !alive test is what
    // removes its entry; any other dead entries are swept too.
    std::erase_if(r.notifying, [this](const std::weak_ptr<Reachability>& w) {
        auto alive = w.lock();
        return !alive || alive.get() == this;
    });
}

NetworkStatus Reachability::networkStatus() { return g_network.load(); }

void Reachability::setNetworkStatus(NetworkStatus status)
{
    // The exchange returns the old value, so setting the same status twice posts nothing.
    NetworkStatus previous = g_network.exchange(status);
    if (previous == status)
        return;
    std::vector<std::weak_ptr<Reachability>> targets;
    {
        auto& r = registry();
        std::lock_guard lock(r.mutex);
        // The copy lets the posts happen without holding the registry lock.
        targets = r.notifying;
    }
    for (auto& weak : targets)
        RunLoop::main().post([weak, previous, status] {
            // The monitor may have died or stopped between the post and the run, so both are
            // checked again here.
            auto monitor = weak.lock();
            // A Wi-Fi monitor does not see a switch between the mobile network and none.
            if (monitor && monitor->m_notifying && monitor->statusFor(previous) != monitor->statusFor(status))
                NotificationCenter::defaultCenter().post(changedNotification, monitor.get());
        });
}

}
