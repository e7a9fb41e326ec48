#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Font.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Label.h"
#include "support/MyTool.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(MyTool, DefaultsAreWrittenAtOnceAndNothingRemovesTheKey)
{
    testing_support::TempHome home;
    MyTool::saveObject(Value("YES"), "isLogined");
    MyTool::saveObject(Value("13800000000"), "phoneNumber");
    MyTool::saveObject(Value(5), "lijin");
    MyTool::saveObject(std::nullopt, "lijin");
    MyTool::saveObject(Value(std::string("ab\xFF")), "aliName"); // bad UTF-8 must not cost the other keys
    UserDefaults::resetStandard(); // a relaunch reads only what reached the disk
    EXPECT_EQ(MyTool::getObjectForKey("aliName"), Value("ab\uFFFD"));
    EXPECT_EQ(MyTool::getObjectForKey("isLogined"), Value("YES"));
    EXPECT_EQ(MyTool::getObjectForKey("phoneNumber"), Value("13800000000"));
    EXPECT_FALSE(MyTool::getObjectForKey("lijin"));
    MyTool::removeObjectForKey("isLogined");
    UserDefaults::resetStandard();
    EXPECT_FALSE(MyTool::getObjectForKey("isLogined"));
    EXPECT_TRUE(MyTool::getObjectForKey("phoneNumber"));
}

// A logout removes the phone number and the payout account, each with its own save.
// One that cannot be written is said on the console for its key, whatever the save
// itself said (its line comes once per file and cause), and the file holds the key
// then; a later save that goes through writes the whole file without it, so the line
// never claims that the file keeps it.
TEST(MyTool, ARemovalThatCannotBeSavedIsSaid)
{
    testing_support::TempHome home;
    MyTool::saveObject(Value("13800000000"), "phoneNumber");
    MyTool::saveObject(Value("alipay@example.com"), "aliAccount");
    const std::string path = UserDefaults::standard().filePath();
    std::vector<std::string> lines;
    Log::setSink([&](const std::string& line) { lines.push_back(line); });
    AtomicFile::failNextWriteBeforeRename();
    MyTool::removeObjectForKey("phoneNumber");
    EXPECT_NE(AtomicFile::read(path).value_or("").find("13800000000"), std::string::npos);
    MyTool::removeObjectForKey("aliAccount");
    Log::setSink(nullptr);
    EXPECT_EQ(lines,
        std::vector<std::string> { "tallowick: cannot remove phoneNumber from " + path + ": the file may hold it until a later save goes through" });
    UserDefaults::resetStandard();
    EXPECT_FALSE(MyTool::getObjectForKey("phoneNumber"));
    EXPECT_FALSE(MyTool::getObjectForKey("aliAccount"));
}

TEST(MyTool, IsEmpty)
{
    static const struct {
        OptionalValue value;
        bool empty;
    } cases[] = {
        { std::nullopt, true },
        { Value(""), true },
        { Value("  \n"), true },
        { Value("\t\u3000\r\n"), true },
        { Value("(null)"), true },
        { Value("(null)(null)"), true },
        { Value("<null>"), true },
        { Value(nullptr), true },
        { Value(" a "), false },
        { Value(0), false },
        { Value(0.0), false },
        { Value(" (null)"), false }, // compared untrimmed
        { Value("null"), false },
        { Value::array(), false },
        { Value(false), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyTool::isEmpty(c.value), c.empty) << Values::description(c.value);
}

TEST(MyTool, ValidateMobileCountsElevenCharactersFromAOne)
{
    static const struct {
        const char* text;
        bool valid;
    } cases[] = {
        { "13800000000", true },
        { "1abcdefghij", true },
        { "1二三四五六七八九十一", true },
        { "12345", false },
        { "23800000000", false },
        { "138000000000", false },
        { "1380000000", false },
        { "", false },
        { "1😀000000000", false }, // the emoji is two units: twelve in all
        { "1😀00000000", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyTool::validateMobile(c.text), c.valid) << c.text;
}

TEST(MyTool, ValidateIdCard)
{
    static const struct {
        const char* text;
        bool valid;
    } cases[] = {
        { "11010519491231002X", true },
        { "11010519491231002x", false }, // only an upper-case X matches
        { "110105194912310021", false }, // wrong check character
        { "440524188001010014", true },
        { "110105491231002", true },  // 15 digits, widened with "19" and its check character
        { "110105491331002", false }, // month 13
        { "110105490230002", false }, // 30 February
        { "000105491231002", false }, // no such province
        { "99010519491231002X", false },
        { "1101051949123100", false },  // 16
        { "11010519491231002", false }, // 17
        { "1101051949123100X2", false }, // a letter among the first 17
        { "11010A491231002", false },
        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyTool::validateIdCard(c.text), c.valid) << c.text;
    EXPECT_TRUE(MyTool::areaCode("91"));
    EXPECT_FALSE(MyTool::areaCode("24"));
}

TEST(MyTool, ValidateEmail)
{
    static const struct {
        std::string text;
        bool valid;
    } cases[] = {
        { "user@example.com", true },
        { "first.last+tag%x_y-z@mail.example.info", true },
        { "a@b.cn", true },
        { "a@b-c.d.museum", false }, // at most four letters at the end
        { "a@b.c", false },
        { "a@.cn", false },
        { "a@..cn", true }, // the name before the ending only has to be one character of its class
        { "@b.cn", false },
        { "a@b@c.cn", false },
        { "a@bcn", false },
        { "a@b.c1", false },
        { "a b@c.cn", false },
        { "用户@example.com", false },
        { "a@b.cn ", false },
        { std::string(200000, 'a') + "@" + std::string(200000, 'b') + ".com", true },
        { std::string(200000, 'a') + "@" + std::string(200000, 'b'), false },
    };
    for (const auto& c : cases)
        EXPECT_EQ(MyTool::validateEmail(c.text), c.valid) << c.text.substr(0, 40);
}

TEST(MyTool, MasksAndSmallChecks)
{
    EXPECT_EQ(MyTool::phoneNumToAsterisk("13812345678"), "138****5678");
    EXPECT_EQ(MyTool::phoneNumToAsterisk("1381234"), "138****");
    EXPECT_EQ(MyTool::phoneNumToAsterisk("138123"), "138123"); // too short to mask: kept, not a crash
    EXPECT_EQ(MyTool::idCardToAsterisk("11010519491231002X"), "1101**********002X");
    EXPECT_EQ(MyTool::idCardToAsterisk("1101"), "1101");
    EXPECT_TRUE(MyTool::JudgeWithString("12.50"));
    EXPECT_TRUE(MyTool::JudgeWithString(""));
    EXPECT_FALSE(MyTool::JudgeWithString("12,50"));
    EXPECT_FALSE(MyTool::JudgeWithString("-1"));
    EXPECT_EQ(MyTool::getStringWithRange("张三丰abc", 2, 3), "丰ab");
    EXPECT_EQ(MyTool::getStringWithRange("abc", 2, 10), "c");
    testing_support::TempHome home;
    EXPECT_EQ(MyTool::getCurrentTime(), "2026-03-05 14:07:09");
}

TEST(MyTool, MeasuresTheTrimmedTextInWholePoints)
{
    const std::string text = "当前网络不给力呦! Pelmora";
    float height = MyTool::stringHeightWithString(text, 14, 100);
    float oneLine = MyTool::stringHeightWithString("当", 14, 100);
    EXPECT_GT(height, oneLine); // wraps at 100 points
    EXPECT_EQ(height, std::ceil(height));
    EXPECT_EQ(MyTool::stringHeightWithString("\n\n " + text + " \n", 14, 100), height);

    float width = MyTool::stringWidthWithString(text, 14);
    EXPECT_EQ(width, std::ceil(width));
    EXPECT_GT(width, 100);
    EXPECT_EQ(MyTool::stringWidthWithString("   " + text + "\n", 14), width);
    EXPECT_EQ(MyTool::stringWidthWithString(" \n ", 14), 0);
    EXPECT_GT(MyTool::stringWidthWithString(text, 20), width);
    // A maximum width too large for the layout engine's units still measures.
    EXPECT_EQ(MyTool::stringHeightWithString(text, 14, 1e12), oneLine);
}

// A label given the measured height shows every line of its text. The case is a text
// whose real height has a fraction below one half, where rounding to the nearest point
// or down would give a label too short for its last line.
TEST(MyTool, MeasuredHeightIsRoundedUpSoTheLastLineShows)
{
    const std::string text = "1111\n2222\n3333";
    const int lines = 3;
    std::optional<double> size;
    double measured = 0;
    for (double candidate = 10; candidate <= 20 && !size; candidate += 0.5) {
        measured = TextMeasurer::boundingSize(text, Font::systemFont(candidate), 200).height;
        double fraction = measured - std::floor(measured);
        if (fraction > 0.25 && fraction < 0.5)
            size = candidate;
    }
    ASSERT_TRUE(size) << "no font size from 10 to 20 measures with a fraction below one half";
    SCOPED_TRACE(*size);
    float height = MyTool::stringHeightWithString(text, *size, 200);
    EXPECT_EQ(height, std::ceil(measured));

    // The label as the screens make it: any number of lines, the measured height.
    auto label = std::make_shared<Label>(Rect { 0, 0, 200, height });
    label->setNumberOfLines(0);
    label->setFont(Font::systemFont(*size));
    label->setTextColor(Color::black());
    label->setBackgroundColor(Color::white());
    label->setText(text);
    Renderer renderer({ 200, height }, 2);
    renderer.renderView(*label);
    // Digits leave blank rows between the lines: count the bands of ink.
    int bands = 0;
    bool inInk = false;
    for (int y = 0; y < renderer.pixelHeight(); ++y) {
        bool ink = false;
        for (int x = 0; x < renderer.pixelWidth() && !ink; ++x)
            ink = renderer.readDevicePixel(x, y).red < 128;
        bands += ink && !inInk;
        inInk = ink;
    }
    EXPECT_EQ(bands, lines);
}
