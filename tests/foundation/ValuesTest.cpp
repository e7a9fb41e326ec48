/*
 * Pins down how Values reads numbers and text out of Value objects. The numeric readers accept
 * numbers, booleans and a leading number in text, clamp results that do not fit, and give 0 for
 * anything else. description renders values in an indented parenthesis-and-brace layout, and it
 * stays bounded on deeply nested or very large input.
 */
#include "platform/foundation/Values.h"

#include <gtest/gtest.h>
#include <limits>

using platform::Value;
using namespace platform::Values;

TEST(Values, NumericReadingsOfEveryKind)
{
    static const struct {
        Value input;
        long long integer;
        int int32;
        // Integer readings truncate toward zero and stop at a decimal point or exponent, so ".5"
        // gives 0 and "1e3" gives 1, while doubleValue reads the whole number. Out-of-range
        // results clamp: 3e10 fits a long long, but intValue gives the int maximum.
        double dbl;
    } cases[] = {
        { 12, 12, 12, 12 },
        { 12.9, 12, 12, 12.9 },
        { -12.9, -12, -12, -12.9 },
        { "12.5元", 12, 12, 12.5 },
        { "  -7abc", -7, -7, -7 },
        { "+3", 3, 3, 3 },
        { "abc", 0, 0, 0 },
        { "", 0, 0, 0 },
        { ".5", 0, 0, 0.5 },
        { "1e3", 1, 1, 1000 },
        { nullptr, 0, 0, 0 },
        { true, 1, 1, 1 },
        { Value::array({ 1 }), 0, 0, 0 },
        { 3e10, 30000000000LL, std::numeric_limits<int>::max(), 3e10 },
        { -3e10, -30000000000LL, std::numeric_limits<int>::min(), -3e10 },
        { 1e300, std::numeric_limits<long long>::max(), std::numeric_limits<int>::max(), 1e300 },
        { "99999999999999999999999", std::numeric_limits<long long>::max(), std::numeric_limits<int>::max(), 1e23 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.input.dump());
        EXPECT_EQ(integerValue(c.input), c.integer);
        EXPECT_EQ(intValue(c.input), c.int32);
        EXPECT_DOUBLE_EQ(doubleValue(c.input), c.dbl);
    }
    // An absent value reads as 0, the same as null.
    EXPECT_EQ(intValue(platform::OptionalValue {}), 0);
    EXPECT_EQ(saturatingInt32(std::numeric_limits<double>::infinity()), std::numeric_limits<int>::max());
    // Infinity clamps to the int maximum, while NaN has no sensible bound and gives 0.
    EXPECT_EQ(saturatingInt32(std::numeric_limits<double>::quiet_NaN()), 0);
    EXPECT_FLOAT_EQ(floatValue(Value(0.57)), 0.57f);
}

TEST(Values, DescriptionAsFormatAtSignGivesIt)
{
    // Whole doubles drop their fraction (3.0 gives "3"), booleans print as 1 and 0, and null and
    // absent values print differently. Nested arrays and objects indent by four spaces per level,
    // and object entries print as "key = value;".
    static const struct {
        platform::OptionalValue input;
        const char* expected;
    } cases[] = {
        { Value("文本"), "文本" },
        { Value(12.50), "12.5" },
        { Value(3.0), "3" },
        { Value(0.1), "0.1" },
        { Value(42), "42" },
        { Value(-5), "-5" },
        { Value(true), "1" },
        { Value(false), "0" },
        { Value(nullptr), "<null>" },
        { std::nullopt, "(null)" },
        { Value::array({ 1, "a" }), "(\n    1,\n    a\n)" },
        { Value { { "k", Value::array({ 2.5 }) }, { "n", nullptr } }, "{\n    k = (\n        2.5\n    );\n    n = <null>;\n}" },
        { Value::array(), "(\n\n)" },
        { Value::object(), "{\n}" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(description(c.input), c.expected) << (c.input ? c.input->dump() : "nil");
}

// A value from outside may be logged whole: its text neither descends without end nor
// grows without bound, and a cut keeps it valid UTF-8.
TEST(Values, DescriptionOfAHostileValueIsBounded)
{
    // Builds an array nested 1000 deep around a 1. The description stops descending at some depth
    // and writes "..." instead, so the innermost 1 never appears.
    Value deep = 1;
    for (int i = 0; i < 1000; ++i) {
        Value outer = Value::array();
        outer.push_back(std::move(deep));
        deep = std::move(outer);
    }
    std::string text = description(deep);
    EXPECT_EQ(text.find('1'), std::string::npos);
    EXPECT_NE(text.find("..."), std::string::npos);
    EXPECT_LT(text.size(), 200'000u);

    // Longer than the cut, which falls inside a character of the text; and a million
    // elements after it that it never reaches.
    std::string han;
    // The 700,000 Han characters take 2,100,000 bytes, well past the 1,048,576-byte cut. The
    // million integers after them are never reached.
    for (int i = 0; i < 700'000; ++i)
        han += "中";
    Value wide = Value::array({ han });
    for (int i = 0; i < 1'000'000; ++i)
        wide.push_back(i);
    text = description(wide);
    // The text is cut near 1 << 20 bytes and "..." is appended, so the size lands just under the
    // cut plus those 3 bytes. The lower margin allows for backing off to a character boundary.
    EXPECT_LE(text.size(), (1u << 20) + 3);
    EXPECT_GT(text.size(), (1u << 20) - 16);
    EXPECT_TRUE(text.ends_with("...")) << text.substr(text.size() - 20);
    // dump serves as a UTF-8 check here: it throws if the cut left part of a character behind.
    EXPECT_NO_THROW((void)Value(text).dump()) << "a cut in the middle of a character";
}
