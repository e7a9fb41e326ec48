#pragma once

#include "platform/foundation/Values.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// One call the app made on an outside service's client, with its arguments by name.
struct ServiceCall {
    std::string name;
    Value arguments = Value::object();
};

// The record of every call an outside-service stand-in received, in order. Tests read it
// to see what the app asked for; the desktop host watches it to show what a real client
// would have done. Secrets never enter it in clear.
class ServiceCallLog {
public:
    explicit ServiceCallLog(std::string service);

    const std::string& service() const { return m_service; }
    void record(std::string name, Value arguments = Value::object());

    const std::vector<ServiceCall>& calls() const { return m_calls; }
    std::vector<std::string> names() const;
    int count(std::string_view name) const;
    // The latest call of that name, or nullptr when there was none.
    const ServiceCall* last(std::string_view name) const;
    void clear() { m_calls.clear(); }

    // How a secret is written into a record: only whether one was given and its length.
    static std::string redacted(const std::string& secret);

    // Sees every call of every stand-in as it is recorded (the desktop host prints them).
    // Passing nullptr removes it.
    using Observer = std::function<void(const std::string& service, const ServiceCall&)>;
    static void setObserver(Observer observer);

private:
    std::string m_service;
    std::vector<ServiceCall> m_calls;
};

}
