/*
 * Tests the share service's two on-screen sheets: a picker that lists platform entries plus an
 * app-supplied entry, and an editor that takes its place once an entry is tapped. The fixture
 * builds one web-page card, reads whichever sheet the shared service holds through two dynamic
 * casts, and collects every result the service reports. Tests tap through UIDriver, then move the
 * clock with advance to check frames and presentation values before and after a slide.
 */
#include "ServicesFixture.h"

#include "platform/services/ShareActionSheetView.h"
#include "platform/services/ShareEditorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIDriver.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

class ShareSheet : public ServicesOnScreenTest {
protected:
    static ShareContent card()
    {
        return ShareService::content("", "", ShareService::imageWithUrl("http://host/img/shareicon.png"),
            "【现金红包】一大波现金红包来袭", "http://host/share?id=7", "说明", ShareMediaType::WebPage);
    }
    // picker() and editor() cast the same sheet(), so only the one matching the current sheet is
    // non-null; after a pick, picker() returns null.
    std::shared_ptr<ShareActionSheetView> picker() const { return std::dynamic_pointer_cast<ShareActionSheetView>(ShareService::shared().sheet()); }
    std::shared_ptr<ShareEditorView> editor() const { return std::dynamic_pointer_cast<ShareEditorView>(ShareService::shared().sheet()); }
    bool onWindow(const std::shared_ptr<View>& view) const { return view && view->superview() == window.get(); }

    std::vector<ShareResult> results;
    // Results pile up for the whole test, so an empty vector means no handler call has arrived
    // yet.
    ShareResultHandler record = [this](const ShareResult& result) { results.push_back(result); };
};

// Returns the image name of the first image view inside the entry that has an image, or an empty
// string when the button has none.
std::string iconOf(const std::shared_ptr<Button>& entry)
{
    auto icon = findView<ImageView>(entry, [](const ImageView& view) { return view.image() != nullptr; });
    return icon ? icon->image()->name() : "";
}

}

// The picker shows every entry the app passed, in its order, with the client's own name
// and picture for a platform; the panel rises from the bottom edge on the clock.
TEST_F(ShareSheet, PickerRisesWithTheEntriesInTheAppsOrder)
{
    auto qr = ShareService::shareActionSheetItem("二维码", "icon_share_qrcode", [] { });
    ShareService::shared().showShareActionSheet({ SharePlatform::Sms, SharePlatform::WeChatTimeline, SharePlatform::QQ, SharePlatform::QZone, SharePlatform::WeChatSession, qr },
        card(), true, record);
    auto sheet = picker();
    ASSERT_TRUE(sheet);
    ASSERT_TRUE(onWindow(sheet));
    EXPECT_EQ(window->subviews().back(), sheet) << "the sheet lies above everything";

    static const struct {
        const char* title;
        const char* icon;
    } expected[] = {
        { "短信", "icon_share_sms" }, { "微信朋友圈", "icon_share_circle" }, { "QQ", "icon_share_qq" },
        { "QQ空间", "icon_share_qqzone" }, { "微信好友", "icon_share_wechat" }, { "二维码", "icon_share_qrcode" },
    };
    const auto& entries = sheet->entryButtons();
    ASSERT_EQ(entries.size(), std::size(expected));
    for (std::size_t i = 0; i < entries.size(); ++i) {
        SCOPED_TRACE(expected[i].title);
        EXPECT_TRUE(UIDriver::findViewWithText(entries[i], expected[i].title));
        EXPECT_EQ(iconOf(entries[i]), expected[i].icon);
        // Four entries to a row, 80 points apart, with rows 88 points apart starting 40 down; for
        // example, i = 5 gives (80, 128).
        EXPECT_EQ(entries[i]->frame().origin, (Point { (i % 4) * 80.0, 40 + (i / 4) * 88.0 }));
    }
    EXPECT_EQ(sheet->cancelButton()->currentTitle(), "取消");

    const auto& panel = sheet->panel();
    double height = panel->frame().height();
    // Six entries need two rows (6 / 4 rounded up), so the panel height is 40 + 176 + 8 + 50 =
    // 274.
    EXPECT_EQ(height, 40 + 2 * 88 + 8 + 50);
    // Before any time passes, the panel's top is still at y 568 and the backdrop is fully
    // transparent; the slide has only just begun.
    EXPECT_DOUBLE_EQ(panel->presentationFrame().y(), 568);
    EXPECT_DOUBLE_EQ(sheet->backdrop()->presentationAlpha(), 0);
    // Converts slideDuration from seconds to microseconds, so the clock moves by exactly one slide
    // and the animation ends.
    advance(std::chrono::microseconds(static_cast<long>(SheetView::slideDuration * 1e6)));
    EXPECT_DOUBLE_EQ(panel->presentationFrame().y(), 568 - height);
    EXPECT_DOUBLE_EQ(sheet->backdrop()->presentationAlpha(), SheetView::backdropAlpha);
    EXPECT_TRUE(results.empty());
}

// Picking gives way to the platform's editor, which shows what would be sent; its dimmed
// part takes no answer, and a sheet that is leaving lets the next tap through.
TEST_F(ShareSheet, EditorShowsTheContentAndEndsOnlyWithItsButtons)
{
    int taps = 0;
    // This button lies under the sheet's upper part and counts taps, showing whether a touch
    // passes through the sheet.
    auto below = std::make_shared<Button>(ButtonType::Custom, Rect { 0, 0, 320, 300 });
    below->addTarget([&taps](Control&) { ++taps; }, ControlEvent::TouchUpInside);
    root->view()->addSubview(below);

    ShareService::shared().showShareActionSheet({ SharePlatform::QQ, SharePlatform::WeChatTimeline }, card(), true, record);
    // A weak pointer keeps the picker from being held alive, so expired() can later show it was
    // released.
    std::weak_ptr<View> leaving = picker();
    ASSERT_TRUE(UIDriver::tap(picker()->entryButtons().at(1)));
    auto sheet = editor();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(ShareService::shared().presentation()->platform, SharePlatform::WeChatTimeline);
    EXPECT_TRUE(UIDriver::findViewWithText(sheet, "微信朋友圈"));
    EXPECT_EQ(sheet->titleLabel()->text(), "【现金红包】一大波现金红包来袭");
    EXPECT_EQ(sheet->textLabel()->text(), "说明") << "without a text the description shows";
    EXPECT_EQ(sheet->linkLabel()->text(), "http://host/share?id=7");
    EXPECT_TRUE(UIDriver::findViewWithText(sheet, "图片"));
    advance(1s);
    EXPECT_TRUE(leaving.expired()) << "the picker is off the window and let go";

    // A tap on the dimmed area while the editor is up must not dismiss it or reach the button
    // beneath.
    ASSERT_TRUE(UIDriver::tapPoint({ 160, 50 }));
    runLoop();
    EXPECT_TRUE(ShareService::shared().presentation());
    EXPECT_EQ(taps, 0);

    // Cancel clears the service's sheet at once, but the view stays on the window while it slides
    // out, and taps in that time reach the button below.
    ASSERT_TRUE(UIDriver::tap(sheet->cancelButton()));
    EXPECT_FALSE(ShareService::shared().sheet());
    EXPECT_TRUE(onWindow(sheet)) << "it slides away";
    ASSERT_TRUE(UIDriver::tapPoint({ 160, 50 }));
    EXPECT_EQ(taps, 1);
    runLoop();
    // The cancel result comes only after the run loop turns, not inside the tap.
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, ShareState::Cancel);
    advance(1s);
    EXPECT_FALSE(onWindow(sheet));
}
