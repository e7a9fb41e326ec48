/*
 * Checks that while a share picker, a share editor or an offer wall screen is up over a focused
 * text field, every key the driver can send is refused, and the field keeps its text, its focus
 * and the keyboard. Each case adds a fresh field, types "138", shows its piece, then advances the
 * clock a second and drains the loop so the presentation finishes. It probes the keys, takes the
 * piece down with its own cancel or close button, and probes again. After that the keys must reach
 * the field once more.
 */
#include "ServicesFixture.h"

#include "platform/services/OfferWallViewController.h"
#include "platform/services/ShareActionSheetView.h"
#include "platform/services/ShareEditorView.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TextField.h"
#include "platform/ui/UIDriver.h"

using namespace platform;
using namespace std::chrono_literals;

namespace {

using KeysUnderAModalPiece = ServicesOnScreenTest;

// Content for the picker's sheet; none of its fields are checked here.
ShareContent card()
{
    return ShareService::content("", "", ShareService::imageWithUrl("http://host/img/shareicon.png"),
        "【现金红包】一大波现金红包来袭", "http://host/share?id=7", "说明", ShareMediaType::WebPage);
}

// The cast gives null when no sheet is up or when the sheet is not a picker view.
std::shared_ptr<ShareActionSheetView> picker()
{
    return std::dynamic_pointer_cast<ShareActionSheetView>(ShareService::shared().sheet());
}

}

// The sharing client's sheets and a wall's screen cover the window and take every touch;
// they take the keys as well, so nothing typed or pasted meanwhile reaches the field
// beneath, whose focus comes back with them gone.
TEST_F(KeysUnderAModalPiece, ReachNothingBeneathAndTheFieldHasThemAgainAfterwards)
{
    enum class Piece { Picker, Editor, Wall };
    static const struct {
        Piece piece;
        const char* named;
    } cases[] = {
        { Piece::Picker, "the share picker" },
        { Piece::Editor, "the share editor" },
        { Piece::Wall, "the presented screen OfferWallViewController '有米'" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        // A new field per case, removed at the end, so fields from earlier cases never sit under
        // this one.
        auto field = std::make_shared<TextField>(Rect { 20, 100, 280, 40 });
        int returns = 0;
        // Counts the return presses that end editing: zero while covered, one afterwards.
        field->addTarget([&returns](Control&) { ++returns; }, ControlEvent::EditingDidEndOnExit);
        root->view()->addSubview(field);
        ASSERT_TRUE(UIDriver::tap(field));
        ASSERT_TRUE(UIDriver::typeText("138"));

        std::function<bool()> takeDown;
        std::weak_ptr<OfferWallViewController> wall;
        switch (c.piece) {
        case Piece::Picker:
        case Piece::Editor:
            ShareService::shared().showShareActionSheet({ SharePlatform::QQ, SharePlatform::WeChatTimeline }, card(), true, [](const ShareResult&) { });
            if (c.piece == Piece::Editor) {
                // For the editor case, tapping the picker's first entry replaces the picker with
                // that entry's editor.
                ASSERT_TRUE(UIDriver::tap(picker()->entryButtons().at(0)));
            }
            // The sheet is looked up when the lambda runs, because by then the editor may have
            // replaced the picker.
            takeDown = [] {
                auto sheet = ShareService::shared().sheet();
                auto cancel = sheet ? UIDriver::findButtonWithTitle(sheet, "取消") : nullptr;
                return UIDriver::tap(cancel);
            };
            break;
        case Piece::Wall:
            wall = OfferWallViewController::show("有米", nullptr, [&wall] { OfferWallViewController::close(wall, {}); });
            takeDown = [&wall] { return UIDriver::tap(wall.lock()->closeButton()); };
            break;
        }
        // One second is enough for the presentation to finish sliding in.
        advance(1s);
        runLoop();

        // The name must match the case's named string exactly.
        EXPECT_EQ(UIDriver::keyboardTakenBy(), c.named);
        EXPECT_FALSE(UIDriver::typeText("111"));
        Pasteboard::generalPasteboard().setString("99");
        EXPECT_FALSE(UIDriver::paste());
        EXPECT_FALSE(UIDriver::deleteBackward(2));
        EXPECT_FALSE(UIDriver::pressReturn());
        EXPECT_EQ(field->text(), "138");
        EXPECT_EQ(returns, 0);
        EXPECT_TRUE(field->isFirstResponder());
        EXPECT_TRUE(Keyboard::shared().isVisible());

        ASSERT_TRUE(takeDown());
        advance(1s);
        runLoop();
        EXPECT_EQ(UIDriver::keyboardTakenBy(), "");
        EXPECT_TRUE(UIDriver::typeText("0"));
        EXPECT_TRUE(UIDriver::paste());
        EXPECT_TRUE(UIDriver::pressReturn());
        // "138", then "0", then the pasted "99" gives "138099": the "111", the two deletes and the
        // paste tried while covered left no trace.
        EXPECT_EQ(field->text(), "138099");
        EXPECT_EQ(returns, 1);
        field->removeFromSuperview();
    }
    // Empties the pasteboard so its "99" does not carry into later tests.
    Pasteboard::generalPasteboard().clear();
}
