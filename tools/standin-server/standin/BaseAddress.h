#pragma once

#include <nlohmann/json.hpp>

#include <string>

namespace standin {

// Where the stand-in is reached. The sample files write their addresses (pictures, web
// pages, the mall) for the default port; a stand-in on another port answers with its own
// address instead, so whatever it names it also serves.
class BaseAddress {
public:
    // The address the sample files are written for.
    static constexpr const char* seeded = "http://127.0.0.1:8818";

    // "http://HOST:PORT"; a wildcard host is reached on the loopback.
    static std::string of(const std::string& host, int port);
    // Every text in the value that begins with the seeded address begins with `base` instead.
    static void rebase(nlohmann::json& value, const std::string& base);
};

}
