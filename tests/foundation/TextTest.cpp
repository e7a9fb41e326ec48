/*
 * Checks the Text helpers, which count, cut, search and replace in UTF-16 code units while the
 * strings themselves stay UTF-8. It also checks trimming, percent encoding and decoding, ASCII
 * folding and splitting, including clamped ranges and malformed input.
 */
#include "platform/foundation/Text.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(Text, CountsAndCutsInUtf16Units)
{
    // Each Han character is one unit, so 2 + 6 = 8.
    EXPECT_EQ(Text::length("收益Profit"), 8u);
    EXPECT_EQ(Text::length("a😀b"), 4u); // the emoji is a surrogate pair
    EXPECT_EQ(Text::substring("收益Profit", 0, 2), "收益");
    EXPECT_EQ(Text::substringFrom("收益Profit", 3), "rofit");
    // Cuts past the end clamp instead of reading on.
    EXPECT_EQ(Text::substring("2016", 2, 10), "16");
    // A start past the end gives an empty string instead of failing.
    EXPECT_EQ(Text::substring("20", 5, 3), "");
    EXPECT_EQ(Text::substringTo("abc", 99), "abc");
    // A cut through a surrogate pair drops the broken half, leaving valid UTF-8.
    EXPECT_EQ(Text::substring("a😀b", 0, 2), "a");
    EXPECT_EQ(Text::substringFrom("a😀b", 2), "b");
    // Keeps the first 3 units and replaces the next 4 with the given text.
    EXPECT_EQ(Text::replace("13812345678", 3, 4, "****"), "138****5678");
    auto r = Text::rangeOf("收益Profit", "P");
    // The location is in UTF-16 units: two Han characters precede "P", so it is 2, not a byte
    // offset of 6.
    EXPECT_EQ(r.location, 2u);
    EXPECT_FALSE(Text::rangeOf("abc", "z").found());
}

TEST(Text, MalformedUtf8NeverBreaksTheHelpers)
{
    std::string bad = "ab\xE6\x94"; // a three-byte character cut short
    // "ab" counts as 2, and the two leftover bytes of the cut character count as one unit each,
    // giving 4.
    EXPECT_EQ(Text::length(bad), 4u);
    EXPECT_EQ(Text::substring(bad, 0, 2), "ab");
}

TEST(Text, TrimAndEncode)
{
    // The ideographic space counts as whitespace and is trimmed along with the spaces and line
    // breaks.
    EXPECT_EQ(Text::trimWhitespaceAndNewlines("\n\u3000 文本 \r\n"), "文本");
    EXPECT_EQ(Text::trimWhitespaceAndNewlines("  \n"), "");
    // Only letters, digits and "~-._" pass through. Every other character, including ":/?" and
    // "+", is escaped, and the Han character becomes its three UTF-8 bytes.
    EXPECT_EQ(Text::percentEncode("a b&c=中:/?;+!@#$()',*~-._"), "a%20b%26c%3D%E4%B8%AD%3A%2F%3F%3B%2B%21%40%23%24%28%29%27%2C%2A~-._");
    // An incomplete escape at the end is kept as literal text.
    EXPECT_EQ(Text::percentDecode("a%20b%2"), "a b%2");
    // Accented Latin letters fold to their base letter, and characters with no ASCII form are
    // dropped.
    EXPECT_EQ(Text::toAscii("Tallowick/1.0 (iPhone; iOS 9.3; Scale/2.00) é中"), "Tallowick/1.0 (iPhone; iOS 9.3; Scale/2.00) e");
}

TEST(Text, ComponentsKeepEmptyPieces)
{
    using Pieces = std::vector<std::string>;
    EXPECT_EQ(Text::componentsSeparatedByString("http://a/b", "://"), (Pieces { "http", "a/b" }));
    // Every separator makes a boundary, so leading, trailing and adjacent separators give empty
    // pieces: 4 separators give 5 pieces.
    EXPECT_EQ(Text::componentsSeparatedByString(";a;;b;", ";"), (Pieces { "", "a", "", "b", "" }));
    EXPECT_EQ(Text::componentsSeparatedByString("", ";"), (Pieces { "" }));
    // An empty separator does not split, and the whole string comes back as one piece.
    EXPECT_EQ(Text::componentsSeparatedByString("a;b", ""), (Pieces { "a;b" }));
}
