#include "tests/profit/ProfitFixture.h"

#include "platform/services/ShareActionSheetView.h"
#include "platform/services/ShareEditorView.h"
#include "platform/services/ShareService.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/UIDriver.h"
#include "rewards/CodeView.h"
#include "support/Flashpane.h"

#include <algorithm>
#include <variant>

using namespace platform;
using namespace std::chrono_literals;

namespace {

const char* const shareText = "你的小伙伴发给你一个现金红包，点击立即领取。和小伙伴一起加入《Pelmora》，每日解锁即可轻松赚钱。";

ShareService& share() { return ShareService::shared(); }

bool pickerShown()
{
    const auto& shown = share().presentation();
    return shown && shown->kind == SharePresentation::Kind::Picker;
}

}

// The invitation as the user meets it: the panel's invitation button (or another tab's
// call through the shell), the platform picker, the outcome and the QR card.
class InvitationShare : public ProfitTab {
protected:
    static ScriptedReply config(const std::string& webServerUrl, const std::string& shareUrl)
    {
        return json(R"({"config":{"webServerUrl":")" + webServerUrl + R"(","shareUrl":")" + shareUrl + R"("}})");
    }
    // The panel offers the invitation while there is no commission to take.
    void tapInvite() { ASSERT_TRUE(app->tap(panel()->shareBtn())); }
    std::shared_ptr<View> onWindow(int tag) const
    {
        for (const auto& view : app->window()->subviews())
            if (view->tag() == tag)
                return view;
        return nullptr;
    }
    // The titles of the picker's entries as the sheet shows them, in order.
    std::vector<std::string> pickerTitles() const
    {
        std::vector<std::string> titles;
        auto sheet = std::dynamic_pointer_cast<ActionSheet>(share().sheet());
        if (!sheet)
            return titles;
        for (const auto& entry : sheet->entryButtons())
            for (const auto& text : testing_support::labelTexts(entry))
                if (!text.empty())
                    titles.push_back(text);
        return titles;
    }
    using ActionSheet = ShareActionSheetView;
};

// The configuration's two link parts joined by one slash, as sent; the card, the entries
// in their order and the overlay gone.
TEST_F(InvitationShare, PickerOffersTheInvitationCard)
{
    static const struct {
        const char* name;
        const char* server;
        const char* page;
        const char* link;
    } cases[] = {
        { "plain", "http://s.example", "share/invite.html", "http://s.example/share/invite.html" },
        { "server ends in a slash", "http://s.example/", "invite", "http://s.example//invite" },
    };
    launch();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        server.replyToAction("getConfig", config(row.server, row.page).heldUntilReleased());
        ASSERT_TRUE(UIDriver::tap(panel()->shareBtn()));
        EXPECT_EQ(app->overlayText(), "加载中...");
        EXPECT_FALSE(share().presentation());
        server.release(path("getConfig"));
        ASSERT_TRUE(app->runUntil(pickerShown));
        app->advance(1s);
        EXPECT_FALSE(app->overlayShown());

        const auto& picker = *share().presentation();
        ASSERT_EQ(picker.entries.size(), 5u);
        const SharePlatform platforms[] = { SharePlatform::QQ, SharePlatform::QZone, SharePlatform::WeChatSession, SharePlatform::WeChatTimeline };
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_EQ(std::get<SharePlatform>(picker.entries[i]), platforms[i]) << i;
        const auto& code = std::get<std::shared_ptr<ShareCustomItem>>(picker.entries[4]);
        EXPECT_EQ(code->title, "二维码");
        EXPECT_EQ(code->iconName, "icon_share_qrcode");
        EXPECT_TRUE(picker.statusBarTips);
        EXPECT_EQ(picker.content.text, shareText);
        EXPECT_EQ(picker.content.defaultContent, shareText);
        EXPECT_EQ(picker.content.description, shareText);
        EXPECT_EQ(picker.content.title, "【现金红包】一大波现金红包来袭");
        EXPECT_EQ(picker.content.url, row.link);
        ASSERT_TRUE(picker.content.image);
        EXPECT_EQ(picker.content.image->url, "http://www.pelmora.example/img/shareicon.png");
        EXPECT_EQ(picker.content.mediaType, ShareMediaType::WebPage);
        ASSERT_TRUE(share().cancel());
        app->runUntilIdle();
    }
}

// The picker as the person meets it: the four platforms and "二维码" in the order the
// share passed them, then 取消. A platform leads to the editor of that platform, named
// along its top, "二维码" to the card, and 取消 or a tap on the dimmed window away, with
// only a published share counted.
TEST_F(InvitationShare, EachAnswerOfThePickerTakesItsPath)
{
    static const std::vector<std::string> platformNames { "QQ", "QQ空间", "微信好友", "微信朋友圈" };
    static const struct {
        const char* name;
        std::vector<const char*> taps; // nothing: a tap on the dimmed window
        const char* editor;            // the platform the first tap opened, by the name it shows
        const char* toast;
        std::size_t counted;
        bool card;
    } cases[] = {
        { "QQ, then 发布", { "QQ", "发布" }, "QQ", "分享成功", 1, false },
        { "QZone, then 发布", { "QQ空间", "发布" }, "QQ空间", "分享成功", 1, false },
        { "WeChat chat, then the editor's 取消", { "微信好友", "取消" }, "微信好友", nullptr, 0, false },
        { "Moments, then the editor's 取消", { "微信朋友圈", "取消" }, "微信朋友圈", nullptr, 0, false },
        { "二维码", { "二维码" }, nullptr, nullptr, 0, true },
        { "取消", { "取消" }, nullptr, nullptr, 0, false },
        { "the dimmed window", {}, nullptr, nullptr, 0, false },
    };
    server.replyToAction("getConfig", config("http://s.example", "invite"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        launch();
        tapInvite();
        ASSERT_TRUE(pickerShown());
        EXPECT_EQ(pickerTitles(), (std::vector<std::string> { "QQ", "QQ空间", "微信好友", "微信朋友圈", "二维码" }));
        app->advance(1s);
        EXPECT_TRUE(app->viewWithText("取消"));
        server.clearRequests();

        if (row.taps.empty()) {
            ASSERT_TRUE(app->tapPoint({ 160, 100 }));
        }
        for (std::size_t i = 0; i < row.taps.size(); ++i) {
            ASSERT_TRUE(app->tapText(row.taps[i]));
            if (i > 0 || !row.editor)
                continue;
            // The editor's bar reads 取消, the platform's name and 发布; once the picker
            // has slid away no other platform is named anywhere on screen.
            ASSERT_TRUE(std::dynamic_pointer_cast<ShareEditorView>(share().sheet()));
            auto bar = UIDriver::textsOnScreen(*share().sheet());
            bar.resize(std::min<std::size_t>(bar.size(), 3));
            EXPECT_EQ(bar, (std::vector<std::string> { "取消", row.editor, "发布" }));
            app->advance(1s);
            auto shown = app->textsOnScreen();
            for (const auto& platform : platformNames)
                EXPECT_EQ(std::count(shown.begin(), shown.end(), platform), platform == row.editor ? 1 : 0) << platform;
        }
        EXPECT_FALSE(share().presentation());
        EXPECT_FALSE(share().sheet());
        EXPECT_EQ(app->toastText(), row.toast ? std::optional<std::string>(row.toast) : std::nullopt);
        app->advance(1s);
        EXPECT_FALSE(findView<ActionSheet>(app->window())) << "the sheet has slid away";
        EXPECT_EQ(sent("hongbaoShareCount"), row.counted);
        EXPECT_EQ(static_cast<bool>(onWindow(ProfitViewController::codeViewTag)), row.card);
        app.reset();
    }
}

// Only a share that succeeded is counted on the server; a missing app is named; every
// other outcome passes without a word.
TEST_F(InvitationShare, OutcomeOfTheShare)
{
    static const struct {
        const char* name;
        SharePlatform platform;
        std::optional<SharePlatform> missingApp;
        std::optional<ShareState> state;
        std::optional<int> errorCode;
        const char* toast;
        std::size_t counted;
    } cases[] = {
        { "Moments", SharePlatform::WeChatTimeline, std::nullopt, std::nullopt, std::nullopt, "分享成功", 1 },
        { "QZone", SharePlatform::QZone, std::nullopt, std::nullopt, std::nullopt, "分享成功", 1 },
        { "no QQ", SharePlatform::QQ, SharePlatform::QQ, std::nullopt, std::nullopt, "请安装QQ", 0 },
        { "no WeChat", SharePlatform::WeChatSession, SharePlatform::WeChatSession, std::nullopt, std::nullopt, "请安装微信", 0 },
        // The client's own numbers for a missing app, as it reports them.
        { "QQ's code for a missing app", SharePlatform::QZone, std::nullopt, ShareState::Fail, -24002, "请安装QQ", 0 },
        { "WeChat's code for a missing app", SharePlatform::WeChatTimeline, std::nullopt, ShareState::Fail, -22003, "请安装微信", 0 },
        { "the other app's code", SharePlatform::QQ, std::nullopt, ShareState::Fail, -22003, "请安装微信", 0 },
        { "other failure", SharePlatform::WeChatTimeline, std::nullopt, ShareState::Fail, -6004, nullptr, 0 },
        { "failure without error", SharePlatform::QQ, std::nullopt, ShareState::Fail, std::nullopt, nullptr, 0 },
        { "cancelled", SharePlatform::WeChatTimeline, std::nullopt, ShareState::Cancel, std::nullopt, nullptr, 0 },
    };
    server.replyToAction("getConfig", config("http://s.example", "invite"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        launch();
        if (row.missingApp)
            share().setAppInstalled(*row.missingApp, false);
        if (row.state)
            share().setNextShareResult(*row.state, row.errorCode ? std::optional(ServiceError { *row.errorCode, "" }) : std::nullopt);
        server.clearRequests();
        tapInvite();
        ASSERT_TRUE(pickerShown());
        ASSERT_TRUE(app->tapText(ShareService::platformName(row.platform)));
        ASSERT_TRUE(app->tapText("发布"));
        EXPECT_EQ(app->toastText(), row.toast ? std::optional<std::string>(row.toast) : std::nullopt);
        EXPECT_EQ(sent("hongbaoShareCount"), row.counted);
        app.reset();
    }
}

// No configuration, or one without both parts of the link: the timed text, touches
// passing, and no picker.
TEST_F(InvitationShare, WithoutALinkThereIsNoPicker)
{
    static const struct {
        const char* name;
        ScriptedReply reply;
    } cases[] = {
        { "failed", failure() },
        { "no configuration", json(R"({"result":10000})") },
        { "no page", json(R"({"config":{"webServerUrl":"http://s.example"}})") },
        { "empty server", config("", "invite") },
    };
    launch();
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        server.replyToAction("getConfig", row.reply);
        tapInvite();
        EXPECT_EQ(app->overlayText(), "当前网络不给力");
        EXPECT_TRUE(Flashpane::shared()->interaction());
        EXPECT_FALSE(share().presentation());
        app->advance(5s);
        EXPECT_FALSE(app->overlayShown());
    }
}

// The friends tab starts the share through the first tab's root; "二维码" lays the
// card over that tab without asking the server, and only the background closes it.
TEST_F(InvitationShare, QRCardFromAnotherTab)
{
    static const struct {
        Size screen;
        Rect card;
    } cases[] = {
        { TestApp::screen480, { 60, 160, 200, 200 } },
        { TestApp::screen568, { 40, 142, 240, 240 } },
    };
    server.replyToAction("getConfig", config("http://s.example", "invite"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.screen.height);
        launch(row.screen);
        ASSERT_TRUE(tapTab(3));
        profit()->share();
        app->runUntilIdle();
        ASSERT_TRUE(pickerShown());
        EXPECT_EQ(shell()->selectedIndex(), 3u);

        std::size_t requests = server.requestCount();
        ASSERT_TRUE(app->tapText("二维码"));
        auto background = onWindow(ProfitViewController::codeBackgroundTag);
        ASSERT_TRUE(background);
        EXPECT_EQ(background->frame(), (Rect { { 0, 0 }, row.screen }));
        EXPECT_EQ(background->presentationAlpha(), 0);
        EXPECT_FALSE(onWindow(ProfitViewController::codeViewTag));
        app->advance(300ms);
        EXPECT_DOUBLE_EQ(background->presentationAlpha(), 0.5);
        EXPECT_EQ(background->presentationBackgroundColor(), Color::rgb(60, 60, 60));
        auto card = std::dynamic_pointer_cast<CodeView>(onWindow(ProfitViewController::codeViewTag));
        ASSERT_TRUE(card);
        EXPECT_EQ(card->frame(), row.card);
        EXPECT_TRUE(UIDriver::findViewWithText(card, "邀请好友扫描二维码,下载Pelmora"));
        auto code = findView<ImageView>(card);
        ASSERT_TRUE(code && code->image());
        EXPECT_EQ(code->image()->name(), "iv_qrcodeee");
        EXPECT_EQ(code->frame(), (Rect { 5, 25, row.card.width() - 10, row.card.height() - 25 }));
        EXPECT_EQ(server.requestCount(), requests);

        ASSERT_TRUE(app->tap(card));
        EXPECT_TRUE(card->window());
        ASSERT_TRUE(app->tapPoint({ 10, 10 }));
        EXPECT_FALSE(onWindow(ProfitViewController::codeBackgroundTag));
        EXPECT_FALSE(onWindow(ProfitViewController::codeViewTag));
        EXPECT_TRUE(tapTab(0));
        app.reset();
    }
}

// A tap on the background while it still fades in closes the share: no card comes
// after it, which nothing could close.
TEST_F(InvitationShare, ClosingDuringTheFadeLeavesNoCard)
{
    server.replyToAction("getConfig", config("http://s.example", "invite"));
    launch();
    tapInvite();
    ASSERT_TRUE(app->tapText("二维码"));
    app->advance(100ms);
    ASSERT_TRUE(app->tapPoint({ 10, 10 }));
    app->advance(1s);
    EXPECT_FALSE(onWindow(ProfitViewController::codeBackgroundTag));
    EXPECT_FALSE(onWindow(ProfitViewController::codeViewTag));
    EXPECT_FALSE(findView<CodeView>(app->window()));
    EXPECT_TRUE(tapTab(1));
}
