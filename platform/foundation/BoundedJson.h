#pragma once

#include "platform/foundation/Values.h"

#include <cstddef>
#include <string_view>

namespace platform {

// The one door for JSON that comes from outside the app: replies, the files in the home
// folder and the keychain, the settings files. The parser itself keeps its own stack,
// but copying, printing and comparing a value recurse once per level, and so do our own
// walks over it; text nested deeper than any of those may go is refused before a value
// is made of it. The files this system writes wrap the values it took in a few levels
// deeper; their readers allow for that wrapping and hold the values to the limit.
class BoundedJson {
public:
    // The deepest nesting of arrays and objects that is read: a top-level object is 1.
    static constexpr std::size_t maximumDepth = 100;

    // The value of the text, or a discarded value (neither object nor array nor
    // anything else a reader accepts) when the text is not JSON or nests deeper than
    // maximumDepth.
    static Value parse(std::string_view text);

    // The value of a file in which this system keeps values it took in, each wrapped in
    // at most `wrapping` levels of the file's own: the limit is on the values, not on the
    // file's wrapping, so whatever was accepted and stored reads back. A value that sits
    // in shallower wrapping may still nest deeper than the limit; the reader takes out
    // only those that do not (nestsTooDeep).
    static Value parseWrapped(std::string_view text, std::size_t wrapping);

    // Whether the value's arrays and objects nest deeper than maximumDepth.
    static bool nestsTooDeep(const Value& value);

    // Whether arrays and objects in the text nest deeper than the limit; brackets inside
    // strings do not count. It reads the text once and stops at the first level too
    // many, whatever the rest holds.
    static bool nestsDeeperThan(std::string_view text, std::size_t limit);
};

}
