#pragma once

#include <string>

namespace platform {

// A request for a web page: its absolute address, as the page and its links give it.
struct URLRequest {
    std::string url;

    static URLRequest requestWithURL(std::string url) { return { std::move(url) }; }
    const std::string& absoluteString() const { return url; }
    bool operator==(const URLRequest&) const = default;
};

}
