#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Keeps a page's elements from nesting deeper than the HTML parser can take in time:
// for each start tag the parser looks through every open element, so a page of many
// thousand elements that never close costs it time with the square of their number
// (100 000 nested <div>s take it minutes). Browsers stop the nesting too, a few hundred
// levels down.
//
// The nesting is read from the tags as a browser's tokenizer sees them (comments, raw
// text such as scripts, and quoted attribute values skipped) and counted as the parser
// builds it in the usual case: void elements, elements that the next of their kind
// closes (p, li, td, a, ...) and raw-text elements do not deepen it, and an end tag
// closes the nearest open element of its name. It is an estimate; what it misses is
// only slow, never unsafe, as the page's tree is copied and let go without recursion.
class HtmlNestingLimit {
public:
    static constexpr std::size_t maximumDepth = 512;

    // Nothing when no element nests deeper than maximumDepth (the page is read as it
    // stands); otherwise the page without the start and end tags of the deeper
    // elements, whose content then lies in the deepest element that stays.
    static std::optional<std::string> flattened(std::string_view html);
};

}
