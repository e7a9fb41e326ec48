#include "platform/foundation/BoundedJson.h"

#include <gtest/gtest.h>

#include <string>

using namespace platform;

namespace {

std::string arrays(std::size_t depth, const std::string& inside = "1")
{
    return std::string(depth, '[') + inside + std::string(depth, ']');
}

}

// Only the nesting of arrays and objects counts, read as the parser reads the text:
// brackets in strings (after escaped quotes and backslashes too) are text.
TEST(BoundedJson, RefusesTextNestedDeeperThanTheLimitAndNothingElse)
{
    const std::size_t limit = BoundedJson::maximumDepth;
    // Levels that close before the next opens do not add up.
    std::string manyInTurn = "[";
    for (std::size_t i = 0; i < limit * 2; ++i)
        manyInTurn += arrays(limit - 1) + ",";
    manyInTurn += "1]";
    static const struct {
        const char* name;
        std::string text;
        bool reads;
    } cases[] = {
        { "at the limit", arrays(limit), true },
        { "one level more", arrays(limit + 1), false },
        { "objects and arrays mixed", std::string("{\"a\":") + arrays(limit - 1) + "}", true },
        { "one level more, mixed", std::string("{\"a\":") + arrays(limit) + "}", false },
        { "brackets in a string", "{\"a\":\"" + std::string(limit * 2, '[') + "\"}", true },
        { "brackets after an escaped quote", "[\"\\\"" + std::string(limit * 2, '{') + "\"]", true },
        { "an escaped backslash ends the string", "[\"\\\\\"," + arrays(limit) + "]", false },
        { "many levels closed in turn", manyInTurn, true },
        { "not JSON", "{\"a\":", false },
    };
    for (const auto& c : cases) {
        Value value = BoundedJson::parse(c.text);
        EXPECT_EQ(!value.is_discarded(), c.reads) << c.name;
    }
    EXPECT_TRUE(BoundedJson::nestsDeeperThan(arrays(3), 2));
    EXPECT_FALSE(BoundedJson::nestsDeeperThan(arrays(3), 3));
}

// A store's file may wrap values in levels of its own on top of the limit; a value taken
// out of it is measured as the text was, with the same count of levels.
TEST(BoundedJson, WrappedFilesAllowTheirWrappingAndValuesAreHeldToTheLimit)
{
    const std::size_t limit = BoundedJson::maximumDepth;
    const std::string wrapped = "{\"a\":{\"b\":" + arrays(limit) + "}}";
    EXPECT_TRUE(BoundedJson::parse(wrapped).is_discarded());
    EXPECT_TRUE(BoundedJson::parseWrapped(wrapped, 1).is_discarded());
    Value file = BoundedJson::parseWrapped(wrapped, 2);
    ASSERT_TRUE(file.is_object());
    EXPECT_FALSE(BoundedJson::nestsTooDeep(file["a"]["b"]));
    EXPECT_TRUE(BoundedJson::nestsTooDeep(file["a"]));

    static const struct {
        const char* name;
        std::string text;
    } values[] = {
        { "a number", "1" },
        { "at the limit", arrays(limit) },
        { "one level more", arrays(limit + 1) },
        { "deepest in the last element", "[[1],{\"x\":[2]}," + arrays(limit) + "]" },
        { "deepest in the first element", "{\"x\":" + arrays(limit) + ",\"y\":[]}" },
        { "wide and shallow", "[[1]" + std::string(",[[2]]") + ",{\"z\":[3]}]" },
    };
    for (const auto& c : values) {
        Value value = BoundedJson::parseWrapped(c.text, limit);
        ASSERT_FALSE(value.is_discarded()) << c.name;
        EXPECT_EQ(BoundedJson::nestsTooDeep(value), BoundedJson::nestsDeeperThan(c.text, limit)) << c.name;
    }
}
