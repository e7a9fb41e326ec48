#include "platform/services/ServiceCallLog.h"

namespace platform {

namespace {
ServiceCallLog::Observer& observerSlot()
{
    static ServiceCallLog::Observer observer;
    return observer;
}
}

ServiceCallLog::ServiceCallLog(std::string service)
    : m_service(std::move(service))
{
}

void ServiceCallLog::record(std::string name, Value arguments)
{
    m_calls.push_back({ std::move(name), std::move(arguments) });
    // The observer receives the entry just stored in m_calls. An empty observer is skipped.
    if (auto& observer = observerSlot())
        observer(m_service, m_calls.back());
}

std::vector<std::string> ServiceCallLog::names() const
{
    std::vector<std::string> names;
    names.reserve(m_calls.size());
    for (auto& call : m_calls)
        names.push_back(call.name);
    return names;
}

int ServiceCallLog::count(std::string_view name) const
{
    int n = 0;
    // Only exact name matches count, so an unknown name gives 0.
    for (auto& call : m_calls)
        n += call.name == name ? 1 : 0;
    return n;
}

const ServiceCall* ServiceCallLog::last(std::string_view name) const
{
    for (auto it = m_calls.rbegin(); it != m_calls.rend(); ++it) {
        if (it->name == name)
            return &*it;
    }
    return nullptr;
}

std::string ServiceCallLog::redacted(const std::string& secret)
{
    if (secret.empty())
        return "";
    // For example, a 12-character secret is written as "<secret of 12 characters>".
    return "<secret of " + std::to_string(secret.size()) + " characters>";
}

void ServiceCallLog::setObserver(Observer observer)
{
    observerSlot() = std::move(observer);
}

}
