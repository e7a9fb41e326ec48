/*
 * Keeps a flat list of observer entries and delivers each post to the entries whose name matches
 * and whose sender filter is empty or the same pointer. Owners are held weakly, and expired
 * entries are pruned on each post. Removal matches the owner address recorded when the observer
 * was added.
 */
#include "platform/foundation/NotificationCenter.h"

#include <algorithm>

namespace platform {

NotificationCenter& NotificationCenter::defaultCenter()
{
    static NotificationCenter center;
    return center;
}

void NotificationCenter::addObserver(std::weak_ptr<void> owner, const std::string& name, const void* object, Handler handler)
{
    // The address is taken once, here. An owner that is already gone gives nullptr, and
    // removeObserver compares against this stored value, not the weak pointer.
    const void* address = owner.lock().get();
    m_entries.push_back({ std::move(owner), address, name, object, std::make_shared<Handler>(std::move(handler)) });
}

void NotificationCenter::removeObserver(const void* owner)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.ownerAddress == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name)
{
    std::erase_if(m_entries, [&](const Entry& e) { return e.ownerAddress == owner && e.name == name; });
}

void NotificationCenter::post(const std::string& name, const void* object, Value userInfo)
{
    std::erase_if(m_entries, [](const Entry& e) { return e.owner.expired(); });
    Notification note { name, object, std::move(userInfo) };
    // Handlers may add or remove observers; deliver to the ones present now.
    std::vector<std::pair<std::weak_ptr<void>, std::shared_ptr<Handler>>> targets;
    for (const auto& e : m_entries)
        if (e.name == name && (!e.object || e.object == object))
            targets.emplace_back(e.owner, e.handler);
    for (auto& [owner, handler] : targets) {
        // Locking keeps the owner alive for the handler's call. Because the handler is shared, it
        // stays valid even if its entry is removed during delivery.
        auto alive = owner.lock();
        if (!alive)
            continue;
        (*handler)(note);
    }
}

std::size_t NotificationCenter::observerCount(const std::string& name) const
{
    return static_cast<std::size_t>(std::count_if(m_entries.begin(), m_entries.end(), [&](const Entry& e) { return e.name == name && !e.owner.expired(); }));
}

}
