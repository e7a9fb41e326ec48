#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace host {

// Plain HTTP calls the host makes for itself: the stand-in server's SMS side. They
// block; run them off the main thread.
class HostHttp {
public:
    struct Reply {
        int status { 0 };
        std::string body;
    };
    // Nothing when the URL is not plain http or no reply came.
    static std::optional<Reply> get(const std::string& url, std::chrono::seconds timeout = std::chrono::seconds(15));
    static std::optional<Reply> postForm(const std::string& url, const std::string& body, std::chrono::seconds timeout = std::chrono::seconds(15));

    // "http://host:port" of a URL, and the path with its query; false when the URL is
    // not http.
    static bool split(const std::string& url, std::string& origin, std::string& path);
    // Percent-encodes a form value.
    static std::string formValue(const std::string& text);
};

}
