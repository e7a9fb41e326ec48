#include "platform/foundation/BoundedJson.h"

#include <utility>
#include <vector>

namespace platform {

bool BoundedJson::nestsDeeperThan(std::string_view text, std::size_t limit)
{
    // Up to the first fault the parser sees the same brackets as this count, and it
    // goes no deeper after a fault: a text this passes is no deeper once parsed.
    std::size_t depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        switch (c) {
        case '"':
            inString = true;
            break;
        case '[':
        case '{':
            if (++depth > limit)
                return true;
            break;
        case ']':
        case '}':
            if (depth > 0)
                --depth;
            break;
        default:
            break;
        }
    }
    return false;
}

Value BoundedJson::parse(std::string_view text) { return parseWrapped(text, 0); }

Value BoundedJson::parseWrapped(std::string_view text, std::size_t wrapping)
{
    if (nestsDeeperThan(text, maximumDepth + wrapping))
        return Value(Value::value_t::discarded);
    return Value::parse(text, nullptr, false);
}

bool BoundedJson::nestsTooDeep(const Value& value)
{
    // Its own list of what is left to look at, so that no value is too deep to ask about.
    std::vector<std::pair<const Value*, std::size_t>> pending { { &value, 1 } };
    while (!pending.empty()) {
        auto [next, depth] = pending.back();
        pending.pop_back();
        if (!next->is_structured())
            continue;
        if (depth > maximumDepth)
            return true;
        for (const auto& element : *next)
            pending.emplace_back(&element, depth + 1);
    }
    return false;
}

}
