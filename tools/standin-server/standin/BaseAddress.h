#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace standin {

// Where the stand-in's own pages and pictures are reached: the host it listens on (a
// wildcard address reads as the loopback one) and the port it runs on.
inline std::string baseAddress(const std::string& host, int port)
{
    std::string reachable = host.empty() || host == "0.0.0.0" || host == "::" ? std::string("127.0.0.1") : host;
    if (reachable.find(':') != std::string::npos)
        reachable = "[" + reachable + "]";
    return "http://" + reachable + ":" + std::to_string(port);
}

// The address the sample files write their addresses for (pictures, web pages).
inline constexpr const char* seededBaseAddress = "http://127.0.0.1:8818";

// Every text in the value that begins with the seeded address begins with `base`
// instead, so a stand-in on another port names what it serves.
void rebaseSampleAddresses(nlohmann::json& value, const std::string& base);

}
