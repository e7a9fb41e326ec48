#include "tools/standin-server/standin/BaseAddress.h"

namespace standin {

std::string BaseAddress::of(const std::string& host, int port)
{
    std::string reachable = host == "0.0.0.0" || host == "::" || host.empty() ? "127.0.0.1" : host;
    if (reachable.find(':') != std::string::npos)
        reachable = "[" + reachable + "]";
    return "http://" + reachable + ":" + std::to_string(port);
}

void BaseAddress::rebase(nlohmann::json& value, const std::string& base)
{
    if (value.is_string()) {
        const std::string& text = value.get_ref<const std::string&>();
        std::string prefix = seeded;
        // Only a whole host and port: "http://127.0.0.1:88180" is another address.
        if (text.starts_with(prefix) && (text.size() == prefix.size() || text[prefix.size()] == '/' || text[prefix.size()] == '?'))
            value = base + text.substr(prefix.size());
    } else if (value.is_structured()) {
        for (auto& child : value)
            rebase(child, base);
    }
}

}
