/*
 * Exercises TextField editing through UIDriver: taking focus and the keyboard notifications, the
 * delegate's veto over each change, secure entry, the clear button, how a long entry scrolls while
 * it is edited, and filtering of typed and pasted input by keyboard type. FieldWatcher records
 * delegate calls and the ranges they offer, and refuses any change that would take the text past
 * limit UTF-16 units. The fixture gives every field it adds this same watcher. SetUp resets the
 * shared keyboard and logs its will-show and will-hide notifications into keyboardEvents as "show
 * <height>" or "hide".
 */
#include "tests/ui/UITest.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/RecordingPainter.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UIDriver.h"
#include "tests/support/TextFieldOnScreen.h"

#include <algorithm>

using namespace platform;
using testing_support::TextFieldOnScreen;

namespace {

// Notes every call; lets through at most `limit` UTF-16 units, as a phone field does.
class FieldWatcher : public TextFieldDelegate {
public:
    // Names of the delegate calls in the order they came, for checking call order.
    std::vector<std::string> calls;
    // Location and length of each change the field offered, in UTF-16 units.
    std::vector<std::pair<std::size_t, std::size_t>> ranges;
    // When false, every attempt to start editing is refused.
    bool mayBegin { true };
    std::size_t limit { 100 };
    // When null, Return just ends editing in the current field.
    std::shared_ptr<TextField> next; // where Return moves the focus

    bool textFieldShouldBeginEditing(TextField&) override
    {
        calls.push_back("shouldBegin");
        return mayBegin;
    }
    void textFieldDidBeginEditing(TextField&) override { calls.push_back("didBegin"); }
    void textFieldDidEndEditing(TextField&) override { calls.push_back("didEnd"); }
    bool textFieldShouldChangeCharactersInRange(TextField& field, TextRange range, const std::string& replacement) override
    {
        ranges.emplace_back(range.location, range.length);
        // Length after the change is the current length minus the replaced units plus the new
        // ones. With limit 5 and text of 5 units, inserting "x" at the end gives 5 - 0 + 1 = 6 and
        // is refused.
        return Text::length(field.text()) - range.length + Text::length(replacement) <= limit;
    }
    bool textFieldShouldReturn(TextField& field) override
    {
        calls.push_back("shouldReturn");
        // Giving focus to the next field is what ends the current one. The calls come in the order
        // shouldReturn, shouldBegin, didEnd, didBegin.
        if (next)
            next->becomeFirstResponder();
        else
            field.resignFirstResponder();
        return true;
    }
};

class TextFieldTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        Keyboard::shared().reset();
        // Logs the keyboard's starting frame height from userInfo, truncated to a whole number.
        NotificationCenter::defaultCenter().addObserver(observerOwner, Keyboard::willShowNotification, nullptr, [this](const Notification& n) {
            keyboardEvents.push_back("show " + std::to_string(static_cast<int>(n.userInfo[Keyboard::frameBeginKey]["height"].get<double>())));
        });
        NotificationCenter::defaultCenter().addObserver(observerOwner, Keyboard::willHideNotification, nullptr, [this](const Notification&) {
            keyboardEvents.push_back("hide");
        });
    }
    std::shared_ptr<TextField> addField(const Rect& frame)
    {
        auto field = std::make_shared<TextField>(frame);
        field->setDelegate(watcher);
        window->addSubview(field);
        return field;
    }
    // Token under which both observers are registered; each fixture instance has its own.
    std::shared_ptr<int> observerOwner = std::make_shared<int>(0);
    std::vector<std::string> keyboardEvents;
    std::shared_ptr<FieldWatcher> watcher = std::make_shared<FieldWatcher>();
};

}

TEST_F(TextFieldTest, TypingIntoASecureFieldShowsDotsOnly)
{
    auto password = addField({ 20, 100, 280, 40 });
    password->setSecureTextEntry(true);
    password->setPlaceholder("请输入密码");
    int changes = 0;
    password->addTarget([&](Control&) { ++changes; }, ControlEvent::EditingChanged);
    // Before any typing, only the placeholder is painted.
    EXPECT_TRUE(UIDriver::textsOnScreen(*window) == std::vector<std::string> { "请输入密码" });

    ASSERT_TRUE(UIDriver::tap(password));
    EXPECT_TRUE(password->isFirstResponder());
    EXPECT_EQ(watcher->calls, (std::vector<std::string> { "shouldBegin", "didBegin" }));
    // Focus asks the delegate first, then begins editing and announces a 216-high keyboard.
    EXPECT_EQ(keyboardEvents, (std::vector<std::string> { "show 216" }));

    ASSERT_TRUE(UIDriver::typeText("s3cr3t"));
    EXPECT_EQ(password->text(), "s3cr3t");
    // Each typed character raises its own EditingChanged event: six characters give six events.
    EXPECT_EQ(changes, 6);
    EXPECT_EQ(UIDriver::textsOnScreen(*window), (std::vector<std::string> { "\u2022\u2022\u2022\u2022\u2022\u2022" }));
    EXPECT_EQ(password->debugDescription().find("s3cr3t"), std::string::npos);
    // Neither the field's debug text nor the window's tree dump may hold the typed secret.
    EXPECT_EQ(UIDriver::describeTree(*window).find("s3cr3t"), std::string::npos);

    // Forcing the end of editing resigns the field, which reports didEnd and hides the keyboard.
    window->endEditing(true);
    EXPECT_FALSE(password->isEditing());
    EXPECT_EQ(watcher->calls.back(), "didEnd");
    EXPECT_EQ(keyboardEvents.back(), "hide");
}

TEST_F(TextFieldTest, EachTypedCharacterIsOfferedAtTheEndInUtf16Units)
{
    auto field = addField({ 20, 100, 280, 40 });
    watcher->limit = 5;
    ASSERT_TRUE(UIDriver::tap(field));
    ASSERT_TRUE(UIDriver::typeText("a\U0001F600b中xyz"));
    // The emoji counts two units; "x" fills the fifth, "y" and "z" are refused.
    EXPECT_EQ(field->text(), "a\U0001F600b中");
    // The emoji is offered at location 1 and takes two units, so "b" comes at 3. The character
    // after "b" fills the fifth unit at 4, and the later letters x, y and z are each offered at 5
    // and refused.
    EXPECT_EQ(watcher->ranges, (std::vector<std::pair<std::size_t, std::size_t>> { { 0, 0 }, { 1, 0 }, { 3, 0 }, { 4, 0 }, { 5, 0 }, { 5, 0 }, { 5, 0 } }));
    watcher->ranges.clear();
    ASSERT_TRUE(UIDriver::deleteBackward(3));
    EXPECT_EQ(field->text(), "a");
    // Each backspace offers the last character as one range: the emoji goes as a single two-unit
    // range starting at 1.
    EXPECT_EQ(watcher->ranges, (std::vector<std::pair<std::size_t, std::size_t>> { { 4, 1 }, { 3, 1 }, { 1, 2 } }));
}

TEST_F(TextFieldTest, ReturnMovesTheFocusAndAFieldMayRefuseIt)
{
    auto name = addField({ 20, 100, 280, 40 });
    auto account = addField({ 20, 150, 280, 40 });
    name->setReturnKeyType(ReturnKeyType::Next);
    watcher->next = account;
    ASSERT_TRUE(UIDriver::tap(name));
    watcher->calls.clear();
    ASSERT_TRUE(UIDriver::pressReturn());
    EXPECT_TRUE(account->isFirstResponder());
    // Focus passes without a gap: the new field is asked before the old one ends, and it begins
    // only after that.
    EXPECT_EQ(watcher->calls, (std::vector<std::string> { "shouldReturn", "shouldBegin", "didEnd", "didBegin" }));

    watcher->next = nullptr;
    // With no next field, Return resigns and the keyboard hides.
    ASSERT_TRUE(UIDriver::pressReturn());
    EXPECT_FALSE(account->isFirstResponder());
    EXPECT_EQ(keyboardEvents.back(), "hide");

    watcher->mayBegin = false;
    ASSERT_TRUE(UIDriver::tap(name));
    EXPECT_FALSE(name->isFirstResponder());
    // The refused tap leaves no field in focus, so typing has nowhere to go and reports failure.
    EXPECT_FALSE(UIDriver::typeText("x"));
}

TEST_F(TextFieldTest, ClearButtonShowsByItsModeAndEmptiesTheField)
{
    auto field = addField({ 20, 100, 280, 40 });
    // In this mode the button shows while the field has text and is not being edited.
    field->setClearButtonMode(TextFieldViewMode::UnlessEditing);
    field->setText("13800138000");
    EXPECT_TRUE(field->isClearButtonShown());
    int changes = 0;
    field->addTarget([&](Control&) { ++changes; }, ControlEvent::EditingChanged);

    Rect clear = field->clearButtonRect();
    // clearButtonRect is in the field's own coordinates, so the field's origin (20, 100) is added
    // to get a window point.
    ASSERT_TRUE(UIDriver::tapPoint({ 20 + clear.midX(), 100 + clear.midY() }));
    EXPECT_EQ(field->text(), "");
    EXPECT_EQ(changes, 1);
    // The clear tap empties the field with one EditingChanged and also starts editing it.
    EXPECT_TRUE(field->isEditing());

    ASSERT_TRUE(UIDriver::typeText("1"));
    EXPECT_FALSE(field->isClearButtonShown()); // not while editing
    field->resignFirstResponder();
    // Once editing ends, the text is still there and the button returns.
    EXPECT_TRUE(field->isClearButtonShown());
}

// While a field is edited its end and the caret stay in view: a long entry slides left
// under the field's clip, whatever the alignment, kind of text or what stands at the
// field's edges, and short text keeps its alignment. When editing ends the field shows
// the start again, cut with "…".
TEST_F(TextFieldTest, WhileEditingTheEndOfTheTextAndTheCaretStayInView)
{
    std::string digits;
    // (i * 7 + 3) % 10 runs 3, 0, 7, 4, 1, … through all ten digits, giving a long text that does
    // not repeat every character.
    for (int i = 0; i < 200; ++i)
        digits += static_cast<char>('0' + (i * 7 + 3) % 10);
    std::string cjkAndEmoji;
    // Twelve repeats that mix wide characters, a two-unit emoji and a narrow letter.
    for (int i = 0; i < 12; ++i)
        cjkAndEmoji += "礼金\U0001F600a";
    const std::string password = "correct-horse-battery-staple-and-then-some-more";
    const struct {
        const char* name;
        std::string typed;
        bool secure;
        TextAlignment alignment;
        TextBorderStyle border;
        TextFieldViewMode clearButton;
        bool leftView;
    } cases[] = {
        { "200 digits", digits, false, TextAlignment::Left, TextBorderStyle::None, TextFieldViewMode::UnlessEditing, false },
        { "long password", password, true, TextAlignment::Left, TextBorderStyle::RoundedRect, TextFieldViewMode::WhileEditing, true },
        { "CJK and emoji", cjkAndEmoji, false, TextAlignment::Left, TextBorderStyle::Line, TextFieldViewMode::Never, true },
        { "centred digits", digits, false, TextAlignment::Center, TextBorderStyle::None, TextFieldViewMode::Never, false },
        { "right-aligned password", password, true, TextAlignment::Right, TextBorderStyle::Bezel, TextFieldViewMode::WhileEditing, false },
        { "short, left", "13800138000", false, TextAlignment::Left, TextBorderStyle::RoundedRect, TextFieldViewMode::WhileEditing, true },
        { "short, centred", "礼金\U0001F600", false, TextAlignment::Center, TextBorderStyle::None, TextFieldViewMode::Never, false },
        { "short, right", "abc", true, TextAlignment::Right, TextBorderStyle::None, TextFieldViewMode::Never, false },
    };
    // Raised so that none of the long entries is cut short by the delegate.
    watcher->limit = 1000;
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto field = addField({ 20, 100, 280, 40 });
        field->setSecureTextEntry(row.secure);
        field->setTextAlignment(row.alignment);
        field->setBorderStyle(row.border);
        field->setClearButtonMode(row.clearButton);
        if (row.leftView) {
            field->setLeftView(std::make_shared<View>(Rect { 0, 0, 30, 30 }));
            field->setLeftViewMode(TextFieldViewMode::Always);
        }
        ASSERT_TRUE(UIDriver::tap(field));
        ASSERT_TRUE(UIDriver::typeText(row.typed));

        // Reads what was painted for the field: its text area, the text run and the caret.
        auto editing = TextFieldOnScreen::read(*field);
        ASSERT_TRUE(editing.showsTheEndWhileEditing());
        EXPECT_EQ(editing.text()->text, field->displayedText());
        const Rect& area = editing.area();
        // The entry counts as too long when its painted width, from its start to its end, exceeds
        // the area's width. Only then may its start lie left of the area.
        bool tooLong = editing.textEnd() - editing.text()->rect.minX() > area.width();
        EXPECT_EQ(editing.text()->rect.minX() < area.minX(), tooLong) << "only a long text has its start cut";
        // A long entry or a right-aligned one keeps the caret at the area's right edge; centred
        // text is centred on the area, and left text starts at its left edge.
        if (tooLong || row.alignment == TextAlignment::Right)
            EXPECT_NEAR(editing.caret()->rect.maxX(), area.maxX(), 0.01);
        else if (row.alignment == TextAlignment::Center)
            EXPECT_NEAR((editing.text()->rect.minX() + editing.textEnd()) / 2, area.midX(), 0.01);
        else
            EXPECT_NEAR(editing.text()->rect.minX(), area.minX(), 0.01);

        // watcher->next is null here, so Return ends editing.
        ASSERT_TRUE(UIDriver::pressReturn());
        ASSERT_FALSE(field->isEditing());
        auto done = TextFieldOnScreen::read(*field);
        // After editing, the start of the text is shown again, cut with the ellipsis, and the
        // alignment is unchanged.
        EXPECT_TRUE(done.showsTheStartCutShort());
        EXPECT_EQ(done.text()->style.alignment, row.alignment);
        field->removeFromSuperview();
    }

    // An empty field shows its placeholder as before, the caret where the text will start.
    for (auto alignment : { TextAlignment::Left, TextAlignment::Center }) {
        auto field = addField({ 20, 100, 280, 40 });
        field->setPlaceholder("请输入手机号");
        field->setTextAlignment(alignment);
        ASSERT_TRUE(UIDriver::tap(field));
        auto empty = TextFieldOnScreen::read(*field);
        ASSERT_TRUE(empty.text() && empty.caret());
        EXPECT_EQ(empty.text()->text, "请输入手机号");
        // The placeholder is laid out across the whole text area.
        EXPECT_EQ(empty.text()->rect, empty.area());
        // The caret sits where the first character will go: the left edge, or the middle for
        // centred text.
        EXPECT_NEAR(empty.caret()->rect.minX(), alignment == TextAlignment::Left ? empty.area().minX() : empty.area().midX(), 0.01);
        field->removeFromSuperview();
    }
}

// A field takes only what its keyboard can type, whether typed or pasted: the phone's
// pads have no letters, and no field of one line takes a line break. A paste is offered
// to the delegate as one change, and a refused one leaves the field as it was.
TEST_F(TextFieldTest, TypedAndPastedTextKeepsToTheKeyboard)
{
    enum class How { Typed, Pasted };
    static const struct {
        KeyboardType keyboard;
        How how;
        const char* input;
        const char* result;
        // Typed input counts one event per accepted character: the first row keeps 11 digits and
        // so gives 11 events. A paste gives at most one event, and none when nothing survives
        // filtering.
        int changes; // editing-changed events
    } cases[] = {
        { KeyboardType::NumberPad, How::Typed, "138abc0013+8000", "13800138000", 11 },
        { KeyboardType::NumberPad, How::Pasted, "138 0013 8000\n", "13800138000", 1 },
        { KeyboardType::NumberPad, How::Pasted, "+86-138", "86138", 1 },
        { KeyboardType::NumberPad, How::Pasted, "１２３中文", "", 0 }, // full-width digits are no pad's
        { KeyboardType::NumberPad, How::Typed, "1.5", "15", 2 },
        { KeyboardType::PhonePad, How::Typed, "+86 138*#x", "+86138*#", 8 },
        { KeyboardType::PhonePad, How::Pasted, "+86 (138) 0013-8000", "+8613800138000", 1 },
        { KeyboardType::DecimalPad, How::Pasted, "￥1,234.50元", "1234.50", 1 },
        { KeyboardType::Default, How::Typed, "K7Q2 中文", "K7Q2 中文", 7 },
        { KeyboardType::Default, How::Pasted, "K7Q2", "K7Q2", 1 },
        { KeyboardType::Default, How::Pasted, "K7Q2\r\n", "K7Q2", 1 },
        { KeyboardType::Default, How::Pasted, "a\tb\U0001F600", "ab\U0001F600", 1 },
        { KeyboardType::ASCIICapable, How::Pasted, "abc", "abc", 1 },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.how == How::Typed ? "typed " : "pasted ") + c.input);
        auto field = addField({ 20, 100, 280, 40 });
        field->setKeyboardType(c.keyboard);
        int changes = 0;
        field->addTarget([&](Control&) { ++changes; }, ControlEvent::EditingChanged);
        ASSERT_TRUE(UIDriver::tap(field));
        watcher->ranges.clear();
        if (c.how == How::Typed) {
            // Each character is typed on its own, so those the keyboard lacks are dropped one by
            // one.
            ASSERT_TRUE(UIDriver::typeText(c.input));
        } else {
            Pasteboard::generalPasteboard().setString(c.input);
            ASSERT_TRUE(UIDriver::paste());
            // The whole filtered paste is offered to the delegate once, and not at all when
            // nothing is left of it.
            EXPECT_EQ(watcher->ranges.size(), c.changes ? 1u : 0u) << "one offer for the whole paste";
        }
        EXPECT_EQ(field->text(), c.result);
        EXPECT_EQ(changes, c.changes);
        field->removeFromSuperview();
    }

    // A paste that the delegate refuses whole leaves the field as it was; a paste with
    // nothing on the pasteboard does nothing.
    auto field = addField({ 20, 100, 280, 40 });
    // "abc" takes 3 of the 5 units. "defg" would make 7 and is refused whole, while "de" brings
    // the text to exactly 5 and is accepted.
    watcher->limit = 5;
    ASSERT_TRUE(UIDriver::tap(field));
    ASSERT_TRUE(UIDriver::typeText("abc"));
    Pasteboard::generalPasteboard().setString("defg");
    ASSERT_TRUE(UIDriver::paste());
    EXPECT_EQ(field->text(), "abc");
    Pasteboard::generalPasteboard().setString("de");
    ASSERT_TRUE(UIDriver::paste());
    EXPECT_EQ(field->text(), "abcde");
    // With the pasteboard empty, the paste still reports success but changes nothing.
    Pasteboard::generalPasteboard().clear();
    ASSERT_TRUE(UIDriver::paste());
    EXPECT_EQ(field->text(), "abcde");
}

// A paste goes where typing goes: nowhere while an alert is up over the focused field,
// and the field has the keys again once it has gone.
TEST_F(TextFieldTest, NothingIsPastedUnderAnAlert)
{
    auto field = addField({ 20, 100, 280, 40 });
    ASSERT_TRUE(UIDriver::tap(field));
    Pasteboard::generalPasteboard().setString("K7Q2");
    auto alert = std::make_shared<AlertView>("温馨提示", "邀请码不能为空!", std::weak_ptr<AlertViewDelegate>(), std::string("确定"));
    alert->show();
    // While the alert is up the paste finds no field to go into and reports failure.
    EXPECT_FALSE(UIDriver::paste());
    EXPECT_EQ(field->text(), "");
    alert->dismissWithClickedButtonIndex(0);
    // Runs the queued work and then lets a second pass on the clock, so the alert's dismissal has
    // finished before the next paste.
    RunLoop::main().runUntilIdle();
    advance(std::chrono::seconds(1));
    EXPECT_TRUE(UIDriver::paste());
    EXPECT_EQ(field->text(), "K7Q2");
    // generalPasteboard is one shared object, so it is emptied to leave nothing for later tests.
    Pasteboard::generalPasteboard().clear();
}
