#include "tests/sharetask/ShareTaskFixture.h"

#include "platform/foundation/Text.h"
#include "platform/services/ShareService.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/WebView.h"
#include "rewards/ShareContentTopView.h"
#include "rewards/ShareDetailController.h"

#include <chrono>

using namespace platform;
using namespace std::chrono_literals;

namespace {

const char* const shareTaskText = "你的小伙伴发给你一个现金红包，点击立即领取。和小伙伴一起加入《Pelmora》，每日解锁即可轻松赚钱。";

// The characters of the label drawn in red, and those drawn in the label's grey.
std::pair<std::string, std::string> redAndGrey(const Label& label)
{
    std::pair<std::string, std::string> parts;
    const auto& text = label.attributedText();
    if (!text)
        return parts;
    for (std::size_t index = 0; index < text->length(); ++index) {
        std::string character = Text::substring(text->string(), index, 1);
        auto color = text->colorAt(index);
        (color == Color::rgb(255, 0, 0) ? parts.first : parts.second) += character;
    }
    return parts;
}

}

class ShareDetail : public ShareTab {
protected:
    // Opens the tab with this one task and taps its card.
    std::shared_ptr<ShareDetailController> openTask(const Value& fields)
    {
        script(0, { json({ { "ads", { task("t", fields) } } }) });
        launch();
        openTab();
        EXPECT_TRUE(app->tap(card(0)));
        app->runUntilIdle();
        app->advance(1s);
        return app->topScreenAs<ShareDetailController>();
    }
    std::shared_ptr<Button> shareButton(const std::shared_ptr<ShareDetailController>& detail) const
    {
        return UIDriver::findButtonWithTitle(detail->view(), "立即分享到朋友圈");
    }
    std::vector<std::shared_ptr<Label>> stripLabels(const std::shared_ptr<ShareDetailController>& detail) const
    {
        auto strip = findView<ShareContentTopView>(detail->view());
        return strip ? findViews<Label>(strip) : std::vector<std::shared_ptr<Label>> {};
    }
};

// The strip shows the full reward and what was earned, each with the four characters
// after the caption in red, whatever the amount's length.
TEST_F(ShareDetail, StripShowsBothAmounts)
{
    static const struct {
        double reward;
        double rewardGetted;
        const char* total;
        const char* totalRed;
        const char* earned;
        const char* earnedRed;
    } cases[] = {
        { 0.5, 0, "分享奖励:0.50元", "0.50", "已得奖励:0.00元", "0.00" },
        { 12.5, 3.25, "分享奖励:12.50元", "12.5", "已得奖励:3.25元", "3.25" },
        { 1e40, -1, "分享奖励:inf元", "inf元", "已得奖励:-1.00元", "-1.0" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.total);
        auto detail = openTask({ { "reward", row.reward }, { "rewardGetted", row.rewardGetted } });
        ASSERT_TRUE(detail);
        EXPECT_EQ(detail->title(), "微信分享任务");
        auto strip = findView<ShareContentTopView>(detail->view());
        ASSERT_TRUE(strip);
        EXPECT_EQ(strip->frame(), (Rect { 0, 64, 320, 35 }));
        auto labels = stripLabels(detail);
        ASSERT_EQ(labels.size(), 2u);
        EXPECT_EQ(labels[0]->frame(), (Rect { 15, 5, 120, 25 }));
        EXPECT_EQ(labels[1]->frame(), (Rect { 175, 5, 120, 25 }));
        EXPECT_EQ(labels[0]->attributedText()->string(), row.total);
        EXPECT_EQ(labels[1]->attributedText()->string(), row.earned);
        EXPECT_EQ(redAndGrey(*labels[0]).first, row.totalRed);
        EXPECT_EQ(redAndGrey(*labels[1]).first, row.earnedRed);
        app.reset();
    }
}

// The preview fills the space below the strip; the spinner turns while the page loads
// and stops when it has come, or when it cannot come.
TEST_F(ShareDetail, PreviewLoadsUnderTheSpinner)
{
    server.reply("/preview", ScriptedReply(200, "text/html", "<html><body>预览</body></html>").heldUntilReleased());
    script(0, { json({ { "ads", { task("t", { { "adPreviewUrl", server.url("/preview") } }) } } }) });
    launch();
    openTab();
    ASSERT_TRUE(UIDriver::tap(card(0)));
    ASSERT_TRUE(app->runUntil([&] {
        auto detail = app->topScreenAs<ShareDetailController>();
        return detail && detail->activity() && detail->activity()->isAnimating();
    }));
    auto detail = app->topScreenAs<ShareDetailController>();
    EXPECT_EQ(detail->webView()->frame(), (Rect { 0, 99, 320, 568 - 99 }));
    EXPECT_EQ(detail->activity()->superview(), detail->view().get());
    server.release("/preview");
    app->runUntilIdle();
    EXPECT_EQ(detail->webView()->request().url, server.url("/preview"));
    EXPECT_FALSE(detail->activity()->isAnimating());

    auto button = shareButton(detail);
    ASSERT_TRUE(button);
    EXPECT_EQ(button->frame(), (Rect { 85, 488, 150, 40 }));
    EXPECT_EQ(button->backgroundColor(), Color::rgb(251, 75, 12));
    EXPECT_DOUBLE_EQ(button->alpha(), 0.7);
    EXPECT_EQ(button->cornerRadius(), 5);

    // A page that cannot be fetched.
    detail->webView()->loadRequest(URLRequest::requestWithURL("http://127.0.0.1:1/none"));
    app->runUntilIdle();
    EXPECT_FALSE(detail->webView()->isLoading());
    EXPECT_FALSE(detail->activity()->isAnimating());
    EXPECT_TRUE(shareButton(detail));
}

// The share goes straight to the Moments editor with the task's card; its link carries
// the task's id, cut to a whole number, and the account.
TEST_F(ShareDetail, ShareCardCarriesTheTaskAndAccount)
{
    static const struct {
        const char* name;
        Value id;
        const char* link;
    } cases[] = {
        { "fraction cut", 37.9, "http://share.example/page?from=app&adId=37&account=13700000000" },
        { "negative cut towards zero", -3.6, "http://share.example/page?from=app&adId=-3&account=13700000000" },
        { "numeric text", "12", "http://share.example/page?from=app&adId=12&account=13700000000" },
        { "out of range", 1e12, "http://share.example/page?from=app&adId=2147483647&account=13700000000" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto detail = openTask({ { "id", row.id } });
        ASSERT_TRUE(detail);
        ASSERT_TRUE(app->tap(shareButton(detail)));
        const auto& shown = ShareService::shared().presentation();
        ASSERT_TRUE(shown);
        EXPECT_EQ(shown->kind, SharePresentation::Kind::Editor);
        EXPECT_EQ(shown->platform, SharePlatform::WeChatTimeline);
        EXPECT_TRUE(shown->statusBarTips);
        EXPECT_EQ(shown->content.url, row.link);
        EXPECT_EQ(shown->content.text, "");
        EXPECT_EQ(shown->content.defaultContent, "");
        EXPECT_EQ(shown->content.title, "t的红包");
        EXPECT_EQ(shown->content.description, shareTaskText);
        ASSERT_TRUE(shown->content.image);
        EXPECT_EQ(shown->content.image->url, "http://img.example/icon.png");
        EXPECT_EQ(shown->content.mediaType, ShareMediaType::WebPage);
        // The Moments editor on screen shows the card that would be posted.
        EXPECT_TRUE(app->viewWithText("微信朋友圈"));
        EXPECT_TRUE(app->viewWithText("t的红包"));
        EXPECT_TRUE(app->viewWithText(shareTaskText));
        EXPECT_TRUE(app->viewWithText(row.link));
        app.reset();
    }
}

// What the user hears after the editor closes; the server is never told.
TEST_F(ShareDetail, OutcomeOfTheShare)
{
    static const struct {
        const char* name;
        std::optional<ShareState> state;
        bool weChat;
        bool publish;
        std::optional<std::string> toast;
    } cases[] = {
        { "shared", std::nullopt, true, true, "分享成功" },
        { "failed", ShareState::Fail, true, true, "分享失败,请稍后再试" },
        { "no WeChat", std::nullopt, false, true, "分享失败,请稍后再试" },
        { "cancelled", std::nullopt, true, false, std::nullopt },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.name);
        auto detail = openTask(Value::object());
        ASSERT_TRUE(detail);
        ShareService::shared().setAppInstalled(SharePlatform::WeChatTimeline, row.weChat);
        if (row.state)
            ShareService::shared().setNextShareResult(*row.state, ServiceError { -6004, "send failed" });
        server.clearRequests();
        ASSERT_TRUE(app->tap(shareButton(detail)));
        ASSERT_TRUE(app->tapText(row.publish ? "发布" : "取消"));
        EXPECT_EQ(app->toastText(), row.toast);
        EXPECT_EQ(server.requestCount(), 0u);
        EXPECT_EQ(app->topScreen(), detail);
        app.reset();
    }
}

// A task without a page to share has nothing the server could count: the user is told,
// and no editor opens.
TEST_F(ShareDetail, TaskWithoutALinkIsNotShared)
{
    static const Value links[] = { Value(nullptr), Value(""), Value(42) };
    for (const auto& link : links) {
        SCOPED_TRACE(link.dump());
        auto detail = openTask({ { "url", link } });
        ASSERT_TRUE(detail);
        ASSERT_TRUE(app->tap(shareButton(detail)));
        EXPECT_FALSE(ShareService::shared().presentation());
        EXPECT_EQ(app->toastText(), "该任务暂时无法分享");
        app.reset();
    }
}

// Leaving the screen releases it: the list does not keep the detail alive.
TEST_F(ShareDetail, BackReleasesTheScreen)
{
    auto detail = openTask(Value::object());
    ASSERT_TRUE(detail);
    std::weak_ptr<ShareDetailController> shown = detail;
    detail.reset();
    shareStack()->popViewControllerAnimated(false);
    app->advance(1s);
    EXPECT_TRUE(shown.expired());
    EXPECT_EQ(shareStack()->viewControllers().size(), 1u);
}
