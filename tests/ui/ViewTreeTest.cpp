/*
 * Exercises the view tree through the UITest fixture: hit testing and how touches travel up the
 * responder chain, subview order, transforms, recorded drawing, gesture recognizers against
 * controls, button state, attributed text runs, label sizing and the keyboard. Views are built in
 * the fixture's window and input goes through UIDriver, whose tap reports whether the touch
 * reached the view given, while tapPoint delivers a touch wherever hit testing sends it. The
 * anonymous namespace supplies a screen that counts touches, a view that accepts typed text and a
 * button that counts its taps.
 */
#include "tests/ui/UITest.h"

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/RecordingPainter.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/ViewController.h"

#include <numbers>

using namespace platform;

namespace {

// A screen that notes the touches that reach it.
class TouchScreen : public ViewController {
public:
    // Counts only touches that fall through to the controller; the responder test checks that it
    // stays at 1 after a button tap, showing that the control kept its touch.
    int touchesBeganCount { 0 };
    void touchesBegan(const Touches&, const Event&) override
    {
        ++touchesBeganCount;
        // Resigning here is what the responder test observes through the field losing focus and
        // the next typeText failing.
        view()->endEditing(true);
    }
};

// Something that takes text, as a text field does.
class TextTaker : public View {
public:
    using View::View;
    std::string typed;
    // Returning true is what lets becomeFirstResponder succeed, so that typeText then has a
    // target.
    bool canBecomeFirstResponder() const override { return true; }
    // Appends, so successive typeText calls accumulate in one string.
    void insertText(const std::string& text) override { typed += text; }
};

// The lambda keeps only the pointer, so the counter must outlive the button; every test keeps it
// as a local beside the button.
std::shared_ptr<Button> makeButton(const Rect& frame, int* taps)
{
    auto button = std::make_shared<Button>(ButtonType::Custom, frame);
    button->setTitle(std::string("开始赚钱"));
    button->addTarget([taps](Control&) { ++*taps; }, ControlEvent::TouchUpInside);
    return button;
}

}

TEST_F(UITest, ClearCoverTakesEveryTouchUntilItStopsTakingThem)
{
    int taps = 0;
    auto button = makeButton({ 100, 200, 120, 40 }, &taps);
    window->addSubview(button);
    ASSERT_TRUE(UIDriver::tap(button));
    EXPECT_EQ(taps, 1);

    // buttonReachable is whether the button still gets the tap once the cover is configured; the
    // alpha cases put the cutoff between 0.02, which still blocks, and 0.01, which does not.
    struct Case {
        const char* what;
        void (*configure)(View&);
        bool buttonReachable;
    } cases[] = {
        { "clear cover", [](View&) {}, false },
        { "cover at alpha 0.02", [](View& v) { v.setAlpha(0.02); }, false },
        { "cover at alpha 0.01", [](View& v) { v.setAlpha(0.01); }, true },
        { "hidden cover", [](View& v) { v.setHidden(true); }, true },
        { "cover without interaction", [](View& v) { v.setUserInteractionEnabled(false); }, true },
        { "cover moved aside", [](View& v) { v.setFrame({ 0, 0, 320, 100 }); }, true },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The cover spans the whole window and is added after the button, so it sits in front of
        // it.
        auto cover = std::make_shared<View>(window->bounds());
        // The first case leaves it like this, showing that a clear background alone still takes
        // touches.
        cover->setBackgroundColor(Color::clear());
        window->addSubview(cover);
        c.configure(*cover);
        // Reset per case, because the reachable cases expect exactly two taps: one from
        // UIDriver::tap and one from tapPoint.
        taps = 0;
        EXPECT_EQ(UIDriver::tap(button), c.buttonReachable);
        EXPECT_EQ(UIDriver::tapProblem(*button).empty(), c.buttonReachable) << UIDriver::tapProblem(*button);
        // A touch at the same point goes wherever hit testing sends it.
        UIDriver::tapPoint(UIDriver::centerInWindow(*button));
        // For example, with the cover hidden both touches reach the button and taps is 2; with a
        // clear cover the cover takes both and taps stays 0.
        EXPECT_EQ(taps, c.buttonReachable ? 2 : 0);
        // Removing the cover returns the window to button only for the next case.
        cover->removeFromSuperview();
    }
}

TEST_F(UITest, TouchNoControlTakesReachesTheScreenThroughTheResponderChain)
{
    // As root controller, the screen's view is in the window and the screen sits in the responder
    // chain above the panel.
    auto screen = std::make_shared<TouchScreen>();
    window->setRootViewController(screen);
    auto panel = std::make_shared<View>(Rect { 0, 100, 320, 300 });
    screen->view()->addSubview(panel);
    auto label = std::make_shared<Label>(Rect { 10, 10, 100, 30 });
    label->setText("收益");
    panel->addSubview(label);
    int taps = 0;
    auto button = makeButton({ 10, 200, 100, 40 }, &taps);
    panel->addSubview(button);
    auto field = std::make_shared<TextTaker>(Rect { 10, 60, 200, 30 });
    panel->addSubview(field);

    // typeText needs a first responder to deliver to, so focus must be taken first.
    ASSERT_TRUE(field->becomeFirstResponder());
    EXPECT_TRUE(UIDriver::typeText("1380"));
    EXPECT_EQ(field->typed, "1380");

    // The label takes no touches: the touch goes to the panel, then up to the screen,
    // which ends editing.
    EXPECT_FALSE(UIDriver::tap(label));
    UIDriver::tapPoint(UIDriver::centerInWindow(*label));
    EXPECT_EQ(screen->touchesBeganCount, 1);
    EXPECT_FALSE(field->isFirstResponder());
    // With no first responder left, typeText has nowhere to go and returns false.
    EXPECT_FALSE(UIDriver::typeText("x"));

    // A control keeps its touches.
    ASSERT_TRUE(UIDriver::tap(button));
    EXPECT_EQ(taps, 1);
    // Still 1, because the button handled its touch without passing it on to touchesBegan.
    EXPECT_EQ(screen->touchesBeganCount, 1);
}

TEST_F(UITest, TreeOrderDecidesLookupAndHits)
{
    auto root = std::make_shared<View>(window->bounds());
    window->addSubview(root);
    auto a = std::make_shared<View>(Rect { 0, 0, 100, 100 });
    auto b = std::make_shared<View>(Rect { 50, 50, 100, 100 });
    auto inner = std::make_shared<View>(Rect { 0, 0, 10, 10 });
    // a and b's child share tag 7 so that the search order decides which one is found.
    a->setTag(7);
    inner->setTag(7);
    b->setTag(8);
    b->addSubview(inner);
    root->addSubview(a);
    root->addSubview(b);

    // Depth first, subviews in order: the first tagged 7 is a, not b's child.
    EXPECT_EQ(root->viewWithTag(7), a);
    EXPECT_EQ(root->viewWithTag(8), b);
    EXPECT_EQ(root->viewWithTag(9), nullptr);

    // Where they overlap the later sibling is in front.
    EXPECT_EQ(window->hitTest({ 75, 75 }), b);
    // a now comes last among root's subviews, so it is in front at (75, 75), which lies in both a
    // (0 to 100) and b (50 to 150).
    root->bringSubviewToFront(a.get());
    EXPECT_EQ(window->hitTest({ 75, 75 }), a);
    root->sendSubviewToBack(a.get());
    EXPECT_EQ(window->hitTest({ 75, 75 }), b);
    // After sendSubviewToBack the order is [a, b]; a is already a child, so inserting it at index
    // 1 moves it, leaving [b, a].
    root->insertSubview(a, 1);
    EXPECT_EQ(root->subviews().back(), a);

    // The superview owns its subviews; taking one out lets it go.
    std::weak_ptr<View> weakInner = inner;
    // Once the test's own reference is dropped, b's subview list is the only owner left, so the
    // weak pointer stays live.
    inner.reset();
    EXPECT_FALSE(weakInner.expired());
    weakInner.lock()->removeFromSuperview();
    EXPECT_TRUE(weakInner.expired());
    EXPECT_EQ(root->viewWithTag(7), a);
}

TEST_F(UITest, TransformsMoveWhereTouchesLandAndWhatIsDrawn)
{
    auto box = std::make_shared<View>(Rect { 100, 100, 100, 50 });
    window->addSubview(box);
    box->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    // Turned a quarter round its centre (150, 125): now 50 wide and 100 high.
    Rect frame = box->frame();
    EXPECT_NEAR(frame.x(), 125, 1e-9);
    EXPECT_NEAR(frame.y(), 75, 1e-9);
    EXPECT_NEAR(frame.width(), 50, 1e-9);
    EXPECT_NEAR(frame.height(), 100, 1e-9);
    EXPECT_EQ(window->hitTest({ 150, 80 }), box);   // inside only after the turn
    EXPECT_NE(window->hitTest({ 110, 125 }), box);  // inside only before it
    // The bounds origin is the box's top-left before the turn, at offset (-50, -25) from its
    // centre; the quarter turn maps that to (25, -50), which gives (175, 75) in the window.
    Point corner = box->convertPointToView({ 0, 0 }, nullptr);
    EXPECT_NEAR(corner.x, 175, 1e-9);
    EXPECT_NEAR(corner.y, 75, 1e-9);

    // The scale replaces the turn and works about the same centre, spreading bounds (0, 0, 100,
    // 50) over window x 50 to 250, so a label at x 0 and 50 wide is drawn at x 50 and 100 wide.
    box->setTransform(AffineTransform::scale(2, 2));
    auto label = std::make_shared<Label>(Rect { 0, 0, 50, 25 });
    label->setText("2x");
    box->addSubview(label);
    RecordingPainter painter;
    painter.record(*window);
    auto texts = std::find_if(painter.entries().begin(), painter.entries().end(), [](const PaintEntry& e) { return e.text == "2x"; });
    ASSERT_NE(texts, painter.entries().end());
    EXPECT_NEAR(texts->rect.x(), 50, 1e-9);
    EXPECT_NEAR(texts->rect.width(), 100, 1e-9);
}

TEST_F(UITest, DrawingFollowsClippingAlphaAndHiding)
{
    auto card = std::make_shared<View>(Rect { 20, 20, 200, 100 });
    card->setBackgroundColor(Color::rgb(68, 68, 68, 0.8667));
    card->setCornerRadius(10);
    card->setClipsToBounds(true);
    // The fill records this view alpha apart from the colour's own alpha of 0.8667, as the checks
    // below show.
    card->setAlpha(0.5);
    window->addSubview(card);
    auto inside = std::make_shared<Label>(Rect { 10, 10, 100, 20 });
    inside->setText("加载中");
    // Its y of 150 is past the card's height of 100, so clipping to bounds keeps it from being
    // drawn.
    auto outside = std::make_shared<Label>(Rect { 10, 150, 100, 20 });
    outside->setText("看不见");
    auto hidden = std::make_shared<Label>(Rect { 10, 40, 100, 20 });
    hidden->setText("隐藏");
    hidden->setHidden(true);
    for (auto& label : { inside, outside, hidden })
        card->addSubview(label);

    RecordingPainter painter;
    painter.record(*window);
    // Only the inside label's text is recorded: outside is clipped away and hidden is skipped.
    EXPECT_EQ(painter.texts(), std::vector<std::string> { "加载中" });
    const auto& entries = painter.entries();
    auto fill = std::find_if(entries.begin(), entries.end(), [](const PaintEntry& e) { return e.kind == PaintEntry::Kind::FillRoundedRect; });
    ASSERT_NE(fill, entries.end());
    EXPECT_EQ(fill->rect, Rect(20, 20, 200, 100));
    EXPECT_EQ(fill->cornerRadius, 10);
    EXPECT_DOUBLE_EQ(fill->alpha, 0.5);
    EXPECT_EQ(fill->color, Color::rgb(68, 68, 68, 0.8667));

    // At alpha 0 nothing under the card counts as on screen, even though every view is still in
    // the tree.
    card->setAlpha(0);
    EXPECT_TRUE(UIDriver::textsOnScreen(*window).empty());
}

TEST_F(UITest, TapRecognizerLeavesControlsTheirTaps)
{
    auto panel = std::make_shared<View>(window->bounds());
    window->addSubview(panel);
    int backgroundTaps = 0;
    auto tap = std::make_shared<TapGestureRecognizer>([&](GestureRecognizer&) { ++backgroundTaps; });
    panel->addGestureRecognizer(tap);
    int buttonTaps = 0;
    auto button = makeButton({ 10, 10, 100, 40 }, &buttonTaps);
    panel->addSubview(button);
    auto picture = std::make_shared<ImageView>(Rect { 10, 100, 100, 100 });
    // With interaction on, the picture is the hit view, and the test expects the panel's
    // recognizer to fire for it, unlike for the button.
    picture->setUserInteractionEnabled(true);
    panel->addSubview(picture);

    ASSERT_TRUE(UIDriver::tap(button));
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(backgroundTaps, 0);
    ASSERT_TRUE(UIDriver::tap(picture));
    EXPECT_EQ(backgroundTaps, 1);
    // (300, 500) lies outside both the button and the picture, so the touch lands on the panel
    // itself.
    UIDriver::tapPoint({ 300, 500 });
    EXPECT_EQ(backgroundTaps, 2);

    // A drag is no tap.
    UIDriver::swipe({ 300, 500 }, { 200, 500 });
    EXPECT_EQ(backgroundTaps, 2);

    // The delegate may refuse.
    tap->setShouldBegin([](GestureRecognizer&) { return false; });
    UIDriver::tapPoint({ 300, 500 });
    EXPECT_EQ(backgroundTaps, 2);
}

TEST_F(UITest, PanTakesTheTouchFromAButtonOnceItMoves)
{
    auto panel = std::make_shared<View>(window->bounds());
    window->addSubview(panel);
    std::vector<std::pair<GestureRecognizerState, double>> seen;
    auto pan = std::make_shared<PanGestureRecognizer>([&](GestureRecognizer& g) {
        seen.emplace_back(g.state(), static_cast<PanGestureRecognizer&>(g).translationInView(panel.get()).x);
    });
    panel->addGestureRecognizer(pan);
    int taps = 0;
    auto button = makeButton({ 100, 100, 120, 60 }, &taps);
    panel->addSubview(button);

    // This is the button's centre, so the touch starts on the button and highlights it.
    UIDriver::touchDown({ 160, 130 });
    EXPECT_TRUE(button->isHighlighted());
    UIDriver::touchMove({ 165, 130 }); // under the threshold: still the button's
    EXPECT_TRUE(seen.empty());
    // Forty points left of the start is past the threshold, so the pan begins, with a translation
    // of -40, and the button loses its highlight.
    UIDriver::touchMove({ 120, 130 });
    EXPECT_FALSE(button->isHighlighted());
    // The pan changes to -60 and ends at -60; the button has lost the touch, so it sends no
    // TouchUpInside and taps stays 0.
    UIDriver::touchMove({ 100, 130 });
    UIDriver::touchUp({ 100, 130 });
    EXPECT_EQ(taps, 0);
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0], std::make_pair(GestureRecognizerState::Began, -40.0));
    EXPECT_EQ(seen[1], std::make_pair(GestureRecognizerState::Changed, -60.0));
    EXPECT_EQ(seen[2], std::make_pair(GestureRecognizerState::Ended, -60.0));
}

TEST_F(UITest, ButtonShowsWhatItsStateAsksFor)
{
    int taps = 0;
    auto button = makeButton({ 10, 10, 190, 35 }, &taps);
    button->setTitle(std::string("已选"), ControlState::Selected);
    button->setTitleColor(Color::rgb(21, 148, 229), ControlState::Selected);
    window->addSubview(button);
    EXPECT_EQ(button->currentTitle(), "开始赚钱");
    EXPECT_EQ(button->currentTitleColor(), Color::white());
    button->setSelected(true);
    EXPECT_EQ(button->currentTitle(), "已选");
    EXPECT_EQ(UIDriver::textsOnScreen(*window), std::vector<std::string> { "已选" });
    // Highlighted while selected falls back to the selected values.
    UIDriver::touchDown(UIDriver::centerInWindow(*button));
    EXPECT_EQ(button->currentTitleColor(), Color::rgb(21, 148, 229));
    UIDriver::touchUp(UIDriver::centerInWindow(*button));
    EXPECT_EQ(taps, 1);

    // A disabled button lets the tap through to what is behind it.
    button->setEnabled(false);
    EXPECT_FALSE(UIDriver::tap(button));
    EXPECT_EQ(taps, 1);
}

TEST_F(UITest, AttributedTextRunsCountUtf16Units)
{
    // This string is 12 UTF-16 units: six CJK characters, "12.50" and 元. Colour changes at unit 6,
    // and the font, set over units 0 to 10, ends at unit 11, so the runs are 0 to 6, 6 to 11 and
    // 11 to 12, and the last run has no font.
    AttributedString text("好友分成礼金12.50元");
    text.addColor(Color::rgb(90, 90, 90), { 0, 6 });
    // A length of 100 runs past the 12 units and is cut to the end of the string.
    text.addColor(Color::rgb(252, 99, 37), { 6, 100 }); // cut at the end
    text.addFont(Font::systemFont(13), { 0, 11 });
    auto segments = text.segments();
    ASSERT_EQ(segments.size(), 3u);
    EXPECT_EQ(segments[0].text, "好友分成礼金");
    EXPECT_EQ(segments[1].text, "12.50");
    EXPECT_EQ(segments[2].text, "元");
    EXPECT_EQ(segments[2].color, Color::rgb(252, 99, 37));
    EXPECT_FALSE(segments[2].font.has_value());

    // A character outside the basic plane counts two units.
    AttributedString wide("a😀b");
    // The emoji fills units 1 and 2, so a range starting at 1 with length 2 covers exactly it, and
    // b starts at unit 3.
    wide.addColor(Color::black(), { 1, 2 });
    auto wideSegments = wide.segments();
    ASSERT_EQ(wideSegments.size(), 3u);
    EXPECT_EQ(wideSegments[1].text, "😀");
    EXPECT_EQ(wideSegments[2].text, "b");

    auto label = std::make_shared<Label>(Rect { 0, 0, 200, 30 });
    label->setAttributedText(text);
    EXPECT_EQ(label->text(), "好友分成礼金12.50元");
    label->setText("邀请");
    // Setting plain text clears the attributed text.
    EXPECT_FALSE(label->attributedText().has_value());
}

TEST_F(UITest, LabelSizeToFitMeasuresItsFont)
{
    auto label = std::make_shared<Label>();
    label->setFont(Font::boldSystemFont(16));
    label->setText("当前网络不给力呦!");
    label->sizeToFit();
    Size measured = TextMeasurer::boundingSize("当前网络不给力呦!", Font::boldSystemFont(16), 0);
    // sizeToFit gives bounds equal to the measured size rounded up to whole points.
    EXPECT_EQ(label->bounds().width(), std::ceil(measured.width));
    EXPECT_EQ(label->bounds().height(), std::ceil(measured.height));
    EXPECT_GT(label->bounds().width(), 100);
}

TEST_F(UITest, KeyboardStaysUpWhileFocusMovesBetweenInputs)
{
    auto first = std::make_shared<TextTaker>(Rect { 10, 100, 200, 30 });
    auto second = std::make_shared<TextTaker>(Rect { 10, 150, 200, 30 });
    window->addSubview(first);
    window->addSubview(second);
    std::vector<std::pair<std::string, double>> notes; // name, begin frame height
    // owner is the token the four observers are registered under, and its address removes them all
    // at the end.
    auto owner = std::make_shared<int>(0);
    for (const char* name : { Keyboard::willShowNotification, Keyboard::didShowNotification, Keyboard::willHideNotification, Keyboard::didHideNotification })
        NotificationCenter::defaultCenter().addObserver(owner, name, nullptr, [&notes](const Notification& n) {
            notes.emplace_back(n.name, n.userInfo[Keyboard::frameBeginKey]["height"].get<double>());
        });

    ASSERT_TRUE(first->becomeFirstResponder());
    EXPECT_EQ(Keyboard::shared().height(), 216);
    // Focus moves straight from one taker to the other, so the keyboard stays up: the notes hold
    // one show pair and one hide pair, with nothing between them.
    ASSERT_TRUE(second->becomeFirstResponder());
    EXPECT_FALSE(first->isFirstResponder());
    EXPECT_TRUE(UIDriver::typeText("好"));
    EXPECT_EQ(second->typed, "好");
    window->endEditing(true);
    EXPECT_EQ(Keyboard::shared().height(), 0);
    using Note = std::pair<std::string, double>;
    // The hide notifications also carry a begin height of 216, which is the keyboard's height
    // before it hides.
    EXPECT_EQ(notes, (std::vector<Note> { { Keyboard::willShowNotification, 216 }, { Keyboard::didShowNotification, 216 }, { Keyboard::willHideNotification, 216 }, { Keyboard::didHideNotification, 216 } }));
    // Removal is needed because the observers capture notes, a local, by reference and would
    // otherwise outlive it.
    NotificationCenter::defaultCenter().removeObserver(owner.get());
}
