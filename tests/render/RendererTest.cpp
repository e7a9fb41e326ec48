#include "platform/render/Renderer.h"

#include "platform/render/ImageSurfaceCache.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UIDriver.h"
#include "platform/ui/WebView.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Window.h"
#include "tests/support/HeapInUse.h"
#include "tests/support/KeyWindow.h"
#include "tests/support/TempHome.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

using namespace platform;
using Pixel = Renderer::Pixel;

namespace {

Pixel rgb(int r, int g, int b) { return { r, g, b, 255 }; }

// Channels within one step of rounding.
::testing::AssertionResult near(const Pixel& actual, const Pixel& expected, int tolerance = 2)
{
    if (std::abs(actual.red - expected.red) <= tolerance && std::abs(actual.green - expected.green) <= tolerance
        && std::abs(actual.blue - expected.blue) <= tolerance && std::abs(actual.alpha - expected.alpha) <= tolerance)
        return ::testing::AssertionSuccess();
    auto text = [](const Pixel& p) { return "(" + std::to_string(p.red) + "," + std::to_string(p.green) + "," + std::to_string(p.blue) + "," + std::to_string(p.alpha) + ")"; };
    return ::testing::AssertionFailure() << "pixel " << text(actual) << ", expected " << text(expected);
}

// PNG bytes of a solid picture, as a download would bring them.
std::vector<unsigned char> solidPNG(int width, int height, double r, double g, double b, double a = 1)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
    cairo_set_source_rgba(cr, r, g, b, a);
    cairo_paint(cr);
    cairo_destroy(cr);
    std::vector<unsigned char> bytes;
    cairo_surface_write_to_png_stream(surface, [](void* closure, const unsigned char* data, unsigned int length) {
        auto* out = static_cast<std::vector<unsigned char>*>(closure);
        out->insert(out->end(), data, data + length);
        return CAIRO_STATUS_SUCCESS;
    }, &bytes);
    cairo_surface_destroy(surface);
    return bytes;
}

// Dark pixels (text) inside a rectangle of points.
int inkIn(const Renderer& renderer, const Rect& r)
{
    int ink = 0;
    int s = static_cast<int>(renderer.scale());
    for (int y = static_cast<int>(r.minY() * s); y < static_cast<int>(r.maxY() * s); ++y)
        for (int x = static_cast<int>(r.minX() * s); x < static_cast<int>(r.maxX() * s); ++x)
            if (renderer.readDevicePixel(x, y).red < 128)
                ++ink;
    return ink;
}

// The mean position of those pixels, in points.
Point inkCentre(const Renderer& renderer, const Rect& r)
{
    double sumX = 0, sumY = 0;
    int ink = 0;
    double s = renderer.scale();
    for (int y = static_cast<int>(r.minY() * s); y < static_cast<int>(r.maxY() * s); ++y)
        for (int x = static_cast<int>(r.minX() * s); x < static_cast<int>(r.maxX() * s); ++x)
            if (renderer.readDevicePixel(x, y).red < 128) {
                sumX += (x + 0.5) / s;
                sumY += (y + 0.5) / s;
                ++ink;
            }
    return ink ? Point { sumX / ink, sumY / ink } : Point {};
}

class RendererTest : public ::testing::TestWithParam<double> {
protected:
    void SetUp() override
    {
        window = testing_support::freshKeyWindow(320, 480);
    }
    void TearDown() override
    {
        window.reset();
        Application::resetShared();
    }
    Renderer& render()
    {
        renderer.render(*window);
        return renderer;
    }

    testing_support::TempHome home;
    std::shared_ptr<Window> window;
    Renderer renderer { { 320, 480 }, GetParam() };
};

}

TEST_P(RendererTest, BackgroundsBordersCornersAndAlpha)
{
    auto red = std::make_shared<View>(Rect { 10, 10, 100, 50 });
    red->setBackgroundColor(Color::rgb(251, 75, 12));
    window->addSubview(red);

    auto bordered = std::make_shared<View>(Rect { 10, 100, 100, 50 });
    bordered->setBackgroundColor(Color::rgb(250, 250, 250));
    bordered->setBorderWidth(2);
    bordered->setBorderColor(Color::rgb(0, 0, 255));
    window->addSubview(bordered);

    // A rounded, clipping box whose child would fill its corners.
    auto rounded = std::make_shared<View>(Rect { 150, 10, 100, 100 });
    rounded->setCornerRadius(30);
    rounded->setClipsToBounds(true);
    auto fill = std::make_shared<View>(Rect { 0, 0, 100, 100 });
    fill->setBackgroundColor(Color::rgb(0, 160, 0));
    rounded->addSubview(fill);
    window->addSubview(rounded);

    auto faded = std::make_shared<View>(Rect { 150, 150, 50, 50 });
    faded->setBackgroundColor(Color::rgb(255, 0, 0));
    faded->setAlpha(0.5);
    window->addSubview(faded);

    auto hidden = std::make_shared<View>(Rect { 220, 150, 50, 50 });
    hidden->setBackgroundColor(Color::black());
    hidden->setHidden(true);
    window->addSubview(hidden);

    // A child outside its non-clipping parent still shows.
    auto parent = std::make_shared<View>(Rect { 10, 200, 20, 20 });
    auto outside = std::make_shared<View>(Rect { 40, 0, 20, 20 });
    outside->setBackgroundColor(Color::rgb(0, 0, 0));
    parent->addSubview(outside);
    window->addSubview(parent);

    auto& r = render();
    EXPECT_TRUE(near(r.readPixel(60, 35), rgb(251, 75, 12)));
    EXPECT_TRUE(near(r.readPixel(5, 35), rgb(255, 255, 255)));
    EXPECT_TRUE(near(r.readPixel(10.5, 125), rgb(0, 0, 255)));   // left border
    EXPECT_TRUE(near(r.readPixel(109.5, 125), rgb(0, 0, 255)));  // right border
    EXPECT_TRUE(near(r.readPixel(13, 125), rgb(250, 250, 250))); // inside
    EXPECT_TRUE(near(r.readPixel(152, 12), rgb(255, 255, 255)));  // cut corner
    EXPECT_TRUE(near(r.readPixel(200, 60), rgb(0, 160, 0)));
    EXPECT_TRUE(near(r.readPixel(175, 175), rgb(255, 128, 128), 3));
    EXPECT_TRUE(near(r.readPixel(245, 175), rgb(255, 255, 255)));
    EXPECT_TRUE(near(r.readPixel(60, 210), rgb(0, 0, 0)));
}

TEST_P(RendererTest, TransformsTurnAndScaleAroundTheCentre)
{
    // 100 x 20 turned a quarter: 20 wide and 100 high around the same centre.
    auto bar = std::make_shared<View>(Rect { 110, 190, 100, 20 });
    bar->setBackgroundColor(Color::rgb(0, 0, 255));
    bar->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    window->addSubview(bar);
    // Scaled to nothing, as a pop-up before it grows: nothing shows, and what comes after
    // it still does.
    auto flat = std::make_shared<View>(Rect { 10, 10, 50, 50 });
    flat->setBackgroundColor(Color::black());
    flat->setTransform(AffineTransform::scale(0, 0));
    window->addSubview(flat);
    auto after = std::make_shared<View>(Rect { 10, 300, 50, 50 });
    after->setBackgroundColor(Color::rgb(0, 160, 0));
    window->addSubview(after);

    auto& r = render();
    EXPECT_TRUE(near(r.readPixel(160, 160), rgb(0, 0, 255)));
    EXPECT_TRUE(near(r.readPixel(160, 240), rgb(0, 0, 255)));
    EXPECT_TRUE(near(r.readPixel(120, 200), rgb(255, 255, 255)));
    EXPECT_TRUE(near(r.readPixel(35, 35), rgb(255, 255, 255)));
    EXPECT_TRUE(near(r.readPixel(35, 325), rgb(0, 160, 0)));
}

namespace {

// The status overlay's box, 100 x 40 around the screen's centre, with its text.
std::shared_ptr<View> overlayBox(Window& window)
{
    auto box = std::make_shared<View>(Rect { 110, 220, 100, 40 });
    auto label = std::make_shared<Label>(Rect { 0, 0, 100, 40 });
    label->setText("加载中");
    label->setFont(Font::boldSystemFont(16));
    label->setTextAlignment(TextAlignment::Center);
    box->addSubview(label);
    window.addSubview(box);
    return box;
}

}

// Text in a scaled or turned view (a pop-up growing in, a turning wheel) shows at the
// size the transform gives it, about the view's centre, and nowhere else.
TEST_P(RendererTest, TextUnderAScaleOrATurnShowsWhereItsViewIs)
{
    const Rect screen { 0, 0, 320, 480 };
    auto box = overlayBox(*window);
    int plain = inkIn(render(), screen);
    ASSERT_GT(plain, 20);
    Point centre = inkCentre(renderer, screen);
    EXPECT_NEAR(centre.x, 160, 3);
    EXPECT_NEAR(centre.y, 240, 3);

    box->setTransform(AffineTransform::scale(2, 2));
    int grown = inkIn(render(), { 60, 200, 200, 80 });
    EXPECT_NEAR(grown, 4 * plain, plain);
    EXPECT_EQ(inkIn(renderer, screen), grown) << "ink outside the grown box";
    Point grownCentre = inkCentre(renderer, screen);
    EXPECT_NEAR(grownCentre.x, 160 + 2 * (centre.x - 160), 2);
    EXPECT_NEAR(grownCentre.y, 240 + 2 * (centre.y - 240), 2);

    box->setTransform(AffineTransform::rotation(std::numbers::pi / 2));
    int turned = inkIn(render(), { 140, 190, 40, 100 });
    EXPECT_NEAR(turned, plain, plain / 4);
    EXPECT_EQ(inkIn(renderer, screen), turned) << "ink outside the turned box";
    // A quarter turn clockwise on screen takes (dx, dy) from the centre to (-dy, dx).
    Point turnedCentre = inkCentre(renderer, screen);
    EXPECT_NEAR(turnedCentre.x, 160 - (centre.y - 240), 2);
    EXPECT_NEAR(turnedCentre.y, 240 + (centre.x - 160), 2);
}

// A pop-up grows and fades through a new scale at every frame, and a window's frames
// fall at any instant: drawing its text keeps nothing for each scale it passes through.
TEST_P(RendererTest, TextDrawnThroughManyScalesKeepsNothingForEach)
{
    auto box = overlayBox(*window);
    auto frameAt = [&](double scale) {
        box->setTransform(AffineTransform::scale(scale, scale));
        render();
    };
    // What any text and any scaled text set up once.
    for (double scale : { 1.0, 1.4, 0.7 })
        frameAt(scale);
    auto before = static_cast<long long>(testing_support::heapInUse());
    constexpr int frames = 200;
    for (int i = 0; i < frames; ++i)
        frameAt(0.7 + 0.7 * (i + 0.5) / frames);
    long long kept = static_cast<long long>(testing_support::heapInUse()) - before;
    // A font made and kept for each scale costs tens of kilobytes.
    EXPECT_LT(kept, 1 << 20) << "bytes kept after " << frames << " frames";
}

TEST_P(RendererTest, ImagesFillTheirRectangleAndTemplatesTakeTheTint)
{
    auto picture = Image::fromData(solidPNG(4, 4, 1, 0, 0));
    ASSERT_TRUE(picture);
    auto view = std::make_shared<ImageView>(Rect { 20, 20, 60, 30 });
    view->setImage(picture);
    window->addSubview(view);

    auto tinted = std::make_shared<ImageView>(Rect { 100, 20, 40, 40 });
    tinted->setImage(picture->withRenderingMode(ImageRenderingMode::AlwaysTemplate));
    tinted->setTintColor(Color::rgb(0, 0, 255));
    window->addSubview(tinted);

    // Half-transparent pixels blend with what is behind.
    auto glass = std::make_shared<ImageView>(Rect { 200, 20, 40, 40 });
    glass->setImage(Image::fromData(solidPNG(2, 2, 0, 0, 0, 0.5)));
    window->addSubview(glass);

    auto& r = render();
    EXPECT_TRUE(near(r.readPixel(21, 21), rgb(255, 0, 0)));
    EXPECT_TRUE(near(r.readPixel(79, 49), rgb(255, 0, 0)));
    EXPECT_TRUE(near(r.readPixel(81, 35), rgb(255, 255, 255)));
    EXPECT_TRUE(near(r.readPixel(120, 40), rgb(0, 0, 255)));
    EXPECT_TRUE(near(r.readPixel(220, 40), rgb(128, 128, 128), 3));
}

// A picture is decoded when it first shows, and once: the pages of a paging scroll view
// that lie beside the screen, and a picture its parent clips away, cost nothing.
TEST_P(RendererTest, PicturesAreDecodedOnceAndOnlyWhenTheyShow)
{
    auto& cache = ImageSurfaceCache::shared();
    cache.clear();
    int before = cache.decodeCount();
    auto decoded = [&] { return cache.decodeCount() - before; };

    auto pages = std::make_shared<ScrollView>(Rect { 0, 0, 320, 480 });
    pages->setContentSize({ 960, 480 });
    pages->setPagingEnabled(true);
    const double colours[3][3] = { { 1, 0, 0 }, { 0, 0, 1 }, { 0, 0.5, 0 } };
    for (int page = 0; page < 3; ++page) {
        auto picture = std::make_shared<ImageView>(Rect { page * 320.0, 0, 320, 480 });
        picture->setImage(Image::fromData(solidPNG(8, 8, colours[page][0], colours[page][1], colours[page][2])));
        pages->addSubview(picture);
    }
    window->addSubview(pages);
    auto strip = std::make_shared<View>(Rect { 20, 400, 100, 40 });
    strip->setClipsToBounds(true);
    auto below = std::make_shared<ImageView>(Rect { 0, 40, 100, 40 });
    below->setImage(Image::fromData(solidPNG(8, 8, 1, 1, 0)));
    strip->addSubview(below);
    window->addSubview(strip);

    EXPECT_TRUE(near(render().readPixel(160, 240), rgb(255, 0, 0)));
    EXPECT_EQ(decoded(), 1);
    render();
    EXPECT_EQ(decoded(), 1) << "a picture drawn again is not decoded again";

    pages->setContentOffset({ 320, 0 });
    EXPECT_TRUE(near(render().readPixel(160, 240), rgb(0, 0, 255)));
    EXPECT_EQ(decoded(), 2);
    // Between two pages, a sliver of the one and most of the next show.
    pages->setContentOffset({ 636, 0 });
    auto& r = render();
    EXPECT_TRUE(near(r.readPixel(1, 240), rgb(0, 0, 255)));
    EXPECT_TRUE(near(r.readPixel(300, 240), rgb(0, 128, 0)));
    EXPECT_EQ(decoded(), 3);
    pages->setContentOffset({ 0, 0 });
    render();
    EXPECT_EQ(decoded(), 3);
}

TEST_P(RendererTest, TextShowsInsideItsLabelAndOnlyWhenThereIsText)
{
    auto label = std::make_shared<Label>(Rect { 20, 100, 200, 30 });
    label->setText("当前网络不给力呦!");
    label->setFont(Font::systemFont(17));
    window->addSubview(label);
    auto empty = std::make_shared<Label>(Rect { 20, 200, 200, 30 });
    window->addSubview(empty);
    // White on red: the text is drawn in its own colour.
    auto onRed = std::make_shared<Label>(Rect { 20, 300, 200, 30 });
    onRed->setBackgroundColor(Color::rgb(251, 75, 12));
    onRed->setTextColor(Color::white());
    onRed->setText("收益");
    window->addSubview(onRed);

    auto& r = render();
    EXPECT_GT(inkIn(r, { 20, 100, 200, 30 }), 50);
    EXPECT_EQ(inkIn(r, { 0, 0, 320, 100 }), 0);
    EXPECT_EQ(inkIn(r, { 0, 130, 320, 170 }), 0);
    int whiteOnRed = 0;
    for (int x = 20; x < 60; ++x)
        for (int y = 300; y < 330; ++y)
            if (near(r.readPixel(x + 0.5, y + 0.5), rgb(255, 255, 255), 10))
                ++whiteOnRed;
    EXPECT_GT(whiteOnRed, 10);
}

TEST_P(RendererTest, LabelSizedToItsTextIsNotTruncated)
{
    // Measured and drawn text must agree: a label sized by its measurement shows the
    // same pixels with tail truncation as with room to spare.
    const char* texts[] = { "收益Profit", "当前网络不给力呦!", "0.05元", "WWWWWWWWWWiiiiiiiii" };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        auto label = std::make_shared<Label>();
        label->setText(text);
        label->setFont(Font::systemFont(15));
        label->sizeToFit();
        label->setFrame({ 10, 10, label->frame().width(), label->frame().height() });
        window->addSubview(label);
        render();
        std::vector<Pixel> fitted;
        for (int y = 0; y < 40 * GetParam(); ++y)
            for (int x = 0; x < 320 * GetParam(); ++x)
                fitted.push_back(renderer.readDevicePixel(x, y));
        label->setLineBreakMode(LineBreakMode::Clip);
        label->setFrame({ 10, 10, 300, label->frame().height() });
        render();
        std::size_t i = 0, differing = 0;
        for (int y = 0; y < 40 * GetParam(); ++y)
            for (int x = 0; x < 320 * GetParam(); ++x)
                differing += renderer.readDevicePixel(x, y) == fitted[i++] ? 0 : 1;
        EXPECT_EQ(differing, 0u);
        label->removeFromSuperview();
    }
}

TEST_P(RendererTest, LongTextStaysWithinItsLinesAndWidth)
{
    std::string longText;
    for (int i = 0; i < 12; ++i)
        longText += "礼金分享赚钱";
    auto one = std::make_shared<Label>(Rect { 20, 20, 150, 24 });
    one->setText(longText);
    window->addSubview(one);
    auto two = std::make_shared<Label>(Rect { 20, 100, 150, 80 });
    two->setNumberOfLines(2);
    two->setText(longText);
    window->addSubview(two);

    auto& r = render();
    EXPECT_GT(inkIn(r, { 20, 20, 150, 24 }), 50);
    EXPECT_EQ(inkIn(r, { 171, 0, 149, 480 }), 0);
    // Two lines of about 24 points, centred in 80: nothing near the top or bottom edge.
    double line = TextMeasurer::boundingSize("Ag", Font::systemFont(17), 0).height;
    EXPECT_GT(inkIn(r, { 20, 140 - line, 150, line }), 50);
    EXPECT_GT(inkIn(r, { 20, 140, 150, line }), 50);
    EXPECT_EQ(inkIn(r, { 20, 100, 150, 140 - line - 100 - 2 }), 0);
    EXPECT_EQ(inkIn(r, { 20, 140 + line + 2, 150, 180 - 140 - line - 2 }), 0);
}

TEST_P(RendererTest, TextFieldsShowPlaceholderOrDotsButNeverTheSecret)
{
    auto secret = std::make_shared<TextField>(Rect { 20, 20, 200, 30 });
    secret->setSecureTextEntry(true);
    secret->setText("mypassword");
    window->addSubview(secret);
    auto plain = std::make_shared<TextField>(Rect { 20, 80, 200, 30 });
    plain->setText("mypassword");
    window->addSubview(plain);
    auto& r = render();
    int dots = inkIn(r, { 20, 20, 200, 30 });
    int letters = inkIn(r, { 20, 80, 200, 30 });
    EXPECT_GT(dots, 20);
    EXPECT_GT(letters, 20);
    EXPECT_NE(dots, letters);
}

// The rightmost column of caret-blue pixels inside a rectangle of points, or -1.
int caretColumn(const Renderer& renderer, const Rect& r)
{
    int s = static_cast<int>(renderer.scale());
    int column = -1;
    for (int y = static_cast<int>(r.minY() * s); y < static_cast<int>(r.maxY() * s); ++y)
        for (int x = static_cast<int>(r.minX() * s); x < static_cast<int>(r.maxX() * s); ++x) {
            auto p = renderer.readDevicePixel(x, y);
            if (p.red < 40 && p.green > 100 && p.green < 150 && p.blue > 220)
                column = std::max(column, x);
        }
    return column;
}

TEST_P(RendererTest, OnlyTheFocusedFieldShowsACaretAfterItsText)
{
    auto empty = std::make_shared<TextField>(Rect { 20, 20, 200, 30 });
    auto typed = std::make_shared<TextField>(Rect { 20, 80, 200, 30 });
    typed->setText("Pelmora 礼金");
    window->addSubview(empty);
    window->addSubview(typed);
    EXPECT_EQ(caretColumn(render(), { 0, 0, 320, 200 }), -1);

    ASSERT_TRUE(empty->becomeFirstResponder());
    int atStart = caretColumn(render(), { 20, 20, 200, 30 });
    EXPECT_GE(atStart, 0);
    EXPECT_EQ(caretColumn(renderer, { 20, 80, 200, 30 }), -1);

    ASSERT_TRUE(typed->becomeFirstResponder());
    EXPECT_EQ(caretColumn(render(), { 20, 20, 200, 30 }), -1);
    int afterText = caretColumn(renderer, { 20, 80, 200, 30 });
    EXPECT_GT(afterText, atStart + 40 * GetParam());
}

// Dark text pixels (not the caret's blue) in a rectangle of points: the first and last
// columns and rows that hold any, in device pixels; -1 when there are none.
struct Ink {
    int left { -1 };
    int right { -1 };
    int top { -1 };
    int bottom { -1 };
    int height() const { return top < 0 ? 0 : bottom - top + 1; }
};

Ink inkShape(const Renderer& renderer, const Rect& r)
{
    Ink ink;
    int s = static_cast<int>(renderer.scale());
    for (int y = static_cast<int>(r.minY() * s); y < static_cast<int>(r.maxY() * s); ++y)
        for (int x = static_cast<int>(r.minX() * s); x < static_cast<int>(r.maxX() * s); ++x) {
            auto p = renderer.readDevicePixel(x, y);
            if (p.red >= 128 || p.blue >= 128)
                continue;
            ink.left = ink.left < 0 ? x : std::min(ink.left, x);
            ink.right = std::max(ink.right, x);
            ink.top = ink.top < 0 ? y : ink.top;
            ink.bottom = y;
        }
    return ink;
}

// A long entry typed into a field, as a person types a 200-digit number or a long
// password: while the field is edited its right end shows the last characters with the
// caret after them, and nothing leaves the field; once editing ends the field ends in
// "…" again. The ellipsis is a run of small dots, lower than digits and smaller than
// the password's bullets: the height of the ink at the right end, against that of the
// first characters, tells the two apart.
TEST_P(RendererTest, ALongEntryShowsItsEndWhileTypedAndItsStartAfter)
{
    auto number = std::make_shared<TextField>(Rect { 20, 20, 200, 30 });
    auto password = std::make_shared<TextField>(Rect { 20, 80, 200, 30 });
    password->setSecureTextEntry(true);
    // Return closes the keyboard, as the app's screens make it.
    password->addTarget([](Control&) { }, ControlEvent::EditingDidEndOnExit);
    window->addSubview(number);
    window->addSubview(password);
    std::string digits;
    for (int i = 0; i < 200; ++i)
        digits += static_cast<char>('0' + (i * 7 + 3) % 10);

    double s = GetParam();
    const double glyph = 6; // points: narrower than one character, wider than a bullet
    auto endHeight = [&](const TextField& field) {
        Rect frame = field.frame();
        return inkShape(renderer, { inkShape(renderer, frame).right / s - glyph, frame.minY(), glyph, frame.height() }).height();
    };
    auto startHeight = [&](const TextField& field) {
        Rect frame = field.frame();
        return inkShape(renderer, { inkShape(renderer, frame).left / s, frame.minY(), glyph, frame.height() }).height();
    };
    // The caret stands after the text's last pixel, inside the field; no ink outside.
    auto expectEditing = [&](const TextField& field) {
        Rect frame = field.frame();
        int caret = caretColumn(renderer, frame);
        EXPECT_GT(caret, inkShape(renderer, frame).right);
        EXPECT_LT(caret, frame.maxX() * s);
        EXPECT_EQ(inkShape(renderer, { 0, frame.minY(), frame.minX(), frame.height() }).height(), 0);
        EXPECT_EQ(inkShape(renderer, { frame.maxX(), frame.minY(), 320 - frame.maxX(), frame.height() }).height(), 0);
    };

    ASSERT_TRUE(UIDriver::tap(number));
    ASSERT_TRUE(UIDriver::typeText(digits));
    render();
    expectEditing(*number);
    int numberEditingEnd = endHeight(*number);

    ASSERT_TRUE(UIDriver::tap(password));
    ASSERT_TRUE(UIDriver::typeText("correct-horse-battery-staple-and-then-some-more"));
    render();
    expectEditing(*password);
    int passwordEditingEnd = endHeight(*password);
    int numberStart = startHeight(*number);
    EXPECT_EQ(caretColumn(renderer, number->frame()), -1);
    EXPECT_NEAR(numberEditingEnd, numberStart, 1) << "digits at the end while typed";
    EXPECT_LE(endHeight(*number), numberStart / 2) << "\"…\" at the end once done";

    ASSERT_TRUE(UIDriver::pressReturn());
    render();
    int passwordStart = startHeight(*password);
    EXPECT_EQ(caretColumn(renderer, password->frame()), -1);
    EXPECT_NEAR(passwordEditingEnd, passwordStart, 1) << "bullets at the end while typed";
    EXPECT_LE(endHeight(*password), passwordStart - 2) << "\"…\" at the end once done";
}

TEST_P(RendererTest, WebViewShowsThePageTitleOverItsText)
{
    auto web = std::make_shared<WebView>(Rect { 0, 0, 320, 300 });
    web->setBackgroundColor(Color::white());
    window->addSubview(web);
    web->loadHTMLString("<html><head><title>积分商城</title></head><body><p>Pelmora</p></body></html>");
    RunLoop::main().runUntilIdle();
    auto& r = render();
    EXPECT_GT(inkIn(r, { 0, 0, 320, 30 }), 20) << "the title";
    EXPECT_GT(inkIn(r, { 0, 30, 320, 30 }), 20) << "the text under it";
    EXPECT_EQ(inkIn(r, { 0, 80, 320, 200 }), 0);
}

TEST_P(RendererTest, ButtonsDrawTheirStateTitleAndBackground)
{
    auto button = std::make_shared<Button>(ButtonType::Custom, Rect { 20, 20, 190, 35 });
    button->setBackgroundImage(Image::fromData(solidPNG(4, 4, 0, 0.5, 0)));
    button->setBackgroundImage(Image::fromData(solidPNG(4, 4, 0, 0, 0.5)), ControlState::Highlighted);
    button->setTitle(std::string("开始赚钱"));
    window->addSubview(button);
    auto& r = render();
    EXPECT_TRUE(near(r.readPixel(22, 22), rgb(0, 128, 0)));
    int white = 0;
    for (int x = 20; x < 210; ++x)
        if (near(r.readPixel(x + 0.5, 37.5), rgb(255, 255, 255), 10))
            ++white;
    EXPECT_GT(white, 3);
    button->setHighlighted(true);
    EXPECT_TRUE(near(render().readPixel(22, 22), rgb(0, 0, 128)));
}

TEST_P(RendererTest, ScreenshotIsAPNGOfThePixelSize)
{
    window->setBackgroundColor(Color::rgb(250, 75, 12));
    render();
    std::string path = home.root() + "/shot.png";
    ASSERT_TRUE(renderer.writePNG(path));
    cairo_surface_t* read = cairo_image_surface_create_from_png(path.c_str());
    ASSERT_EQ(cairo_surface_status(read), CAIRO_STATUS_SUCCESS);
    EXPECT_EQ(cairo_image_surface_get_width(read), static_cast<int>(320 * GetParam()));
    EXPECT_EQ(cairo_image_surface_get_height(read), static_cast<int>(480 * GetParam()));
    cairo_surface_destroy(read);
    std::string error;
    EXPECT_FALSE(renderer.writePNG(home.root() + "/no/such/dir/shot.png", &error));
    EXPECT_FALSE(error.empty());
}

INSTANTIATE_TEST_SUITE_P(Scales, RendererTest, ::testing::Values(1.0, 2.0), [](const auto& paramInfo) { return paramInfo.param == 1.0 ? "x1" : "x2"; });
