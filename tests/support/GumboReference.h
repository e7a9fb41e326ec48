#pragma once

#include <cstddef>
#include <string>

namespace testing_support {

// A page's tree as gumbo builds it for its own users, to hold the app's parse against:
// gumbo's default options, its own malloc and its own release of the output
// (gumbo_destroy_output), nothing of the app's in between. That release calls itself
// once per level of the tree, so the parse runs on a thread of its own with a stack
// for some 800 000 levels.
class GumboReference {
public:
    struct Tree {
        std::string outline; // the whole tree (HtmlOutline)
        std::string kept;    // as a document keeps it, HtmlDocument::maximumDepth deep
        std::size_t depth { 0 };
        std::size_t errors { 0 }; // the parse errors gumbo listed
    };
    static Tree of(const std::string& page);
};

}
