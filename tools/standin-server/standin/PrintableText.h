#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace standin {

// A text from a request as a log line or a refusal's message may show it: control
// characters as "?", cut after 64 bytes. A client chooses these bytes, so they must not
// break a log line or make one long.
inline std::string printable(std::string_view text)
{
    constexpr std::size_t shown = 64;
    std::string out;
    for (char c : text.substr(0, shown)) {
        auto byte = static_cast<unsigned char>(c);
        out.push_back(byte < 0x20 || byte == 0x7f ? '?' : c);
    }
    if (text.size() > shown)
        out += "...";
    return out;
}

}
