#include "platform/foundation/BoundedJson.h"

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

Value BoundedJson::parse(std::string_view text)
{
    if (nestsDeeperThan(text, maximumDepth))
        return Value(Value::value_t::discarded);
    return Value::parse(text, nullptr, false);
}

}
