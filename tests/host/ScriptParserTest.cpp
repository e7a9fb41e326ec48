#include "host/ScriptParser.h"

#include <gtest/gtest.h>

using namespace host;
using Kind = ScriptStep::Kind;

TEST(ScriptParser, ReadsEveryStepAndSkipsCommentsAndBlankLines)
{
    auto result = ScriptParser::parse(
        "# log in\n"
        "\n"
        "tap tag 1\r\n"
        "  tap point 160.5 300\n"
        "tap text 登录 按钮\n"
        "type 13800000000\n"
        "type-sms-code\n"
        "return\n"
        "swipe 300 300 20 300\n"
        "wait 1.5\n"
        "shot after-login_1\n"
        "paste\n");
    ASSERT_TRUE(result.ok()) << result.error;
    // The script has twelve lines; the first two give no step, which leaves ten.
    ASSERT_EQ(result.steps.size(), 10u);
    EXPECT_EQ(result.steps[0].kind, Kind::TapTag);
    EXPECT_EQ(result.steps[0].tag, 1);
    EXPECT_EQ(result.steps[0].line, 3);
    EXPECT_EQ(result.steps[1].kind, Kind::TapPoint);
    EXPECT_EQ(result.steps[1].point, (platform::Point { 160.5, 300 }));
    EXPECT_EQ(result.steps[2].kind, Kind::TapText);
    // All the text after "tap text" is kept as one string, the space inside it included.
    EXPECT_EQ(result.steps[2].text, "登录 按钮");
    EXPECT_EQ(result.steps[3].text, "13800000000");
    EXPECT_EQ(result.steps[4].kind, Kind::TypeSmsCode);
    EXPECT_EQ(result.steps[5].kind, Kind::Return);
    EXPECT_EQ(result.steps[6].kind, Kind::Swipe);
    EXPECT_EQ(result.steps[6].to, (platform::Point { 20, 300 }));
    EXPECT_DOUBLE_EQ(result.steps[7].seconds, 1.5);
    EXPECT_EQ(result.steps[8].text, "after-login_1");
    EXPECT_EQ(result.steps[9].kind, Kind::Paste);
}

TEST(ScriptParser, RejectsTheWholeScriptAtTheFirstBadLine)
{
    static const struct {
        const char* line;
        const char* says;
    } cases[] = {
        { "tapp tag 1", "unknown step 'tapp'" },
        { "tap", "tap needs" },
        { "tap tag", "one whole number" },
        { "tap tag one", "one whole number" },
        { "tap tag 1.5", "one whole number" },
        { "tap tag 0", "tag 0" },
        { "tap point 10", "X and Y" },
        { "tap point 10 nan", "X and Y" },
        { "tap button 3", "not 'button'" },
        { "tap text   ", "text to tap" },
        { "type", "text to type" },
        { "return now", "takes nothing" },
        { "paste K7Q2", "paste takes nothing" },
        { "paste-code", "unknown step 'paste-code' (tap, type, type-sms-code, paste, return," },
        { "swipe 1 2 3", "FROM-X" },
        { "wait", "seconds" },
        { "wait -1", "seconds" },
        { "wait 5000", "seconds" },
        { "wait 1s", "seconds" },
        { "shot", "file name" },
        { "shot ../../etc/passwd", "file name" },
        { "shot a/b", "file name" },
        { "shot .hidden", "file name" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The good lines around the bad one show that a single bad line empties the whole result,
        // not just its own step, and they fix the bad line's number at 2.
        auto result = ScriptParser::parse(std::string("wait 1\n") + c.line + "\nshot end\n");
        EXPECT_FALSE(result.ok());
        EXPECT_TRUE(result.steps.empty());
        EXPECT_EQ(result.error.rfind("line 2: ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    }
}

TEST(ScriptParser, MissingFileIsAnError)
{
    auto result = ScriptParser::parseFile("/nonexistent/script.txt");
    EXPECT_FALSE(result.ok());
    EXPECT_NE(result.error.find("/nonexistent/script.txt"), std::string::npos);
}
