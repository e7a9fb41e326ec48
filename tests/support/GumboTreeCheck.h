#pragma once

#include "platform/ui/HtmlDocument.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace testing_support {

// Holds every page that a test program parses against gumbo's own tree of it
// (GumboReference), as the app keeps it (at most HtmlDocument::maximumDepth deep): a
// kept tree that parts from gumbo's fails the test under way, with the page's first
// bytes and where the two trees part. A page past its budget gives no tree to hold.
//
// A test environment of its own: linked into each test program that reaches the parser
// (tests/CMakeLists.txt), it watches the parses of every test of the program.
class GumboTreeCheck : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;

    // Why the kept tree is not gumbo's tree of the page; empty when it is.
    static std::string difference(std::string_view page, const platform::HtmlDocument&);
};

}
