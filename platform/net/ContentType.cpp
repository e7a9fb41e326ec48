/*
 * Splits a Content-Type header at semicolons: the first piece, trimmed of spaces and tabs and
 * lowered, is the media type, and only parameters named charset are kept.
 */
#include "platform/net/ContentType.h"

#include "platform/foundation/Text.h"

namespace platform {

namespace {

std::string trim(const std::string& s)
{
    auto begin = s.find_first_not_of(" \t");
    if (begin == std::string::npos)
        return {};
    auto end = s.find_last_not_of(" \t");
    return s.substr(begin, end - begin + 1);
}

}

ContentType ContentType::parse(const std::string& header)
{
    ContentType type;
    auto semicolon = header.find(';');
    type.mediaType = Text::lowercase(trim(header.substr(0, semicolon)));
    // Each charset parameter overwrites the one before, so the last wins; text/HTML;
    // Charset="UTF-8" gives text/html and utf-8.
    while (semicolon != std::string::npos) {
        auto next = header.find(';', semicolon + 1);
        std::string parameter = trim(header.substr(semicolon + 1, next == std::string::npos ? std::string::npos : next - semicolon - 1));
        semicolon = next;
        auto equals = parameter.find('=');
        if (equals == std::string::npos || Text::lowercase(trim(parameter.substr(0, equals))) != "charset")
            continue;
        std::string value = trim(parameter.substr(equals + 1));
        // Quotes are dropped only when both ends have one.
        if (value.size() >= 2 && value.front() == '"' && value.back() == '"')
            value = value.substr(1, value.size() - 2);
        type.charset = Text::lowercase(value);
    }
    return type;
}

}
