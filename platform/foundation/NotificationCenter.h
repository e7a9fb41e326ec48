#pragma once

#include "platform/foundation/Values.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

struct Notification {
    std::string name;
    const void* object { nullptr }; // the sender, compared by identity
    Value userInfo;
};

// Observers are tied to an owner: once the owner is gone the observer is dropped, so a
// released screen is never called.
class NotificationCenter {
public:
    static NotificationCenter& defaultCenter();

    using Handler = std::function<void(const Notification&)>;
    // `object` nullptr: any sender.
    void addObserver(std::weak_ptr<void> owner, const std::string& name, const void* object, Handler handler);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);
    void post(const std::string& name, const void* object = nullptr, Value userInfo = nullptr);
    std::size_t observerCount(const std::string& name) const;

private:
    struct Entry {
        std::weak_ptr<void> owner;
        const void* ownerAddress;
        std::string name;
        const void* object;
        std::shared_ptr<Handler> handler;
    };
    std::vector<Entry> m_entries;
};

}
