#pragma once

#include "platform/ui/HtmlDocument.h"

#include <cstddef>
#include <gumbo.h>
#include <string>

namespace testing_support {

// A page's tree written out as one text (tags, attributes and text in order; comments
// and the doctype left out, as the app leaves them out), from the app's document or
// straight from gumbo's output, so that the two can be compared; and the depth of the
// deepest element, the document's children at 1. Neither recurses.
class HtmlOutline {
public:
    static std::string of(const platform::HtmlDocument&);
    static std::string of(const GumboOutput&);
    // gumbo's tree as a document keeps it: the elements deeper than keptDepth left out,
    // what they hold written in their place.
    static std::string of(const GumboOutput&, std::size_t keptDepth);
    static std::size_t depth(const platform::HtmlDocument&);
    static std::size_t depth(const GumboOutput&);
};

}
