/*
 * Tests the share service with every platform connected using the keys from AppEnvironment.
 * showPicker raises the picker with four platforms and a custom item, and collects its results in
 * m_results. The tests walk from picker to editor to publish, run a table of installed-app and
 * scripted outcomes, fire the custom entry, cancel an editor opened directly, and check which open
 * URLs the service claims. Each result arrives only once the loop runs, after the presentation has
 * already gone.
 */
#include "ServicesFixture.h"

#include "platform/foundation/AppEnvironment.h"

using namespace platform;

namespace {

class ShareServiceTest : public ServicesTest {
protected:
    ShareServiceTest()
    {
        auto& env = AppEnvironment::shared();
        auto& share = ShareService::shared();
        share.registerApp(env.serviceKey("share.appKey"));
        share.connectWeChatSession(env.serviceKey("wechat.appId"), env.serviceKey("wechat.appSecret"));
        share.connectWeChatTimeline(env.serviceKey("wechat.appId"), env.serviceKey("wechat.appSecret"));
        share.connectSms();
        share.connectQQ(env.serviceKey("qq.appId"));
        share.connectQZone(env.serviceKey("qq.appId"), env.serviceKey("qzone.appSecret"));
    }

    static ShareContent card()
    {
        return ShareService::content("T", "T", ShareService::imageWithUrl("http://host/img/shareicon.png"),
            "【现金红包】一大波现金红包来袭", "http://host/share", "T", ShareMediaType::WebPage);
    }

    // Shows the invitation picker and answers what its result handler received.
    std::vector<ShareResult>& showPicker(int* qrTaps = nullptr)
    {
        // The handler counts taps only when a counter was passed in.
        auto qr = ShareService::shareActionSheetItem("二维码", "icon_share_qrcode", [qrTaps] {
            if (qrTaps)
                ++*qrTaps;
        });
        auto list = ShareService::customShareList({ SharePlatform::QQ, SharePlatform::QZone, SharePlatform::WeChatSession, SharePlatform::WeChatTimeline, qr });
        // Results land in m_results, which is returned by reference so the caller sees answers
        // delivered later.
        ShareService::shared().showShareActionSheet(list, card(), true, [this](const ShareResult& result) { m_results.push_back(result); });
        return m_results;
    }

    std::vector<ShareResult> m_results;
};

}

TEST_F(ShareServiceTest, PickedPlatformOpensItsEditorAndPublishingAnswersLater)
{
    auto& share = ShareService::shared();
    auto& results = showPicker();

    ASSERT_TRUE(share.presentation().has_value());
    EXPECT_EQ(share.presentation()->kind, SharePresentation::Kind::Picker);
    EXPECT_EQ(share.presentation()->entries.size(), 5u);
    // The log records each platform as a number and the custom item as its title and icon.
    EXPECT_EQ(share.log().last("showShareActionSheet")->arguments["entries"],
        Value::parse(R"([24, 6, 22, 23, {"title": "二维码", "icon": "icon_share_qrcode"}])"));
    EXPECT_FALSE(share.publish()) << "a picker is not an editor";

    EXPECT_FALSE(share.pickPlatform(SharePlatform::Sms)) << "the picker does not offer SMS";
    EXPECT_TRUE(share.pickPlatform(SharePlatform::WeChatTimeline));
    ASSERT_TRUE(share.presentation().has_value());
    const auto& editor = *share.presentation();
    EXPECT_EQ(editor.kind, SharePresentation::Kind::Editor);
    EXPECT_EQ(editor.platform, SharePlatform::WeChatTimeline);
    EXPECT_EQ(editor.content.title, "【现金红包】一大波现金红包来袭");
    EXPECT_EQ(editor.content.image->url, "http://host/img/shareicon.png");
    EXPECT_TRUE(editor.statusBarTips);
    // After a pick the picker is gone, so a second pick fails.
    EXPECT_FALSE(share.pickPlatform(SharePlatform::QQ)) << "the picker has gone";
    runLoop();
    EXPECT_TRUE(results.empty()) << "picking is not sharing";

    // Publishing closes the editor at once; its result waits for the loop.
    EXPECT_TRUE(share.publish());
    EXPECT_FALSE(share.presentation().has_value());
    EXPECT_TRUE(results.empty());
    runLoop();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].platform, SharePlatform::WeChatTimeline);
    EXPECT_EQ(results[0].state, ShareState::Success);
    EXPECT_FALSE(results[0].error.has_value());
    EXPECT_EQ(share.log().last("publish")->arguments["content"]["url"], "http://host/share");
}

TEST_F(ShareServiceTest, OutcomesOfAPublishedShare)
{
    static const struct {
        const char* name;
        SharePlatform platform;
        SharePlatform missingApp; // Sms: every app installed
        std::optional<ShareState> scripted;
        ShareState state;
        int errorCode; // 0: no error; a missing app gives the client's own number
    } cases[] = {
        { "WeChat missing", SharePlatform::WeChatSession, SharePlatform::WeChatSession, {}, ShareState::Fail, -22003 },
        { "QQ missing", SharePlatform::QQ, SharePlatform::QQ, {}, ShareState::Fail, -24002 },
        { "QZone goes through QQ", SharePlatform::QZone, SharePlatform::QQ, {}, ShareState::Fail, -24002 },
        { "WeChat there, QQ missing", SharePlatform::WeChatTimeline, SharePlatform::QQ, {}, ShareState::Success, 0 },
        { "scripted failure", SharePlatform::WeChatTimeline, SharePlatform::Sms, ShareState::Fail, ShareState::Fail, -6004 },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        m_results.clear();
        auto& share = ShareService::shared();
        share.setAppInstalled(SharePlatform::WeChatSession, true);
        share.setAppInstalled(SharePlatform::QQ, true);
        // Uninstalls the case's missing app unless it is Sms. For "QQ missing", QQ is set true on
        // the line above and then false here.
        share.setAppInstalled(c.missingApp, c.missingApp == SharePlatform::Sms);
        if (c.scripted)
            share.setNextShareResult(*c.scripted, ServiceError { c.errorCode, "scripted" });
        auto& results = showPicker();
        ASSERT_TRUE(share.pickPlatform(c.platform));
        runLoop();
        EXPECT_TRUE(results.empty());
        ASSERT_TRUE(share.publish());
        runLoop();
        ASSERT_EQ(results.size(), 1u);
        EXPECT_EQ(results[0].platform, c.platform);
        EXPECT_EQ(results[0].state, c.state);
        // An absent error is compared as code 0.
        EXPECT_EQ(results[0].error ? results[0].error->code : 0, c.errorCode);
    }
}

TEST_F(ShareServiceTest, CustomEntryRunsItsHandlerLaterWithoutAResult)
{
    int qrTaps = 0;
    auto& results = showPicker(&qrTaps);
    // Only titles of custom items match; this title is not one of them.
    EXPECT_FALSE(ShareService::shared().pickCustomItem("微信"));
    EXPECT_TRUE(ShareService::shared().pickCustomItem("二维码"));
    // The picker closes at once, but the handler runs only on the loop.
    EXPECT_EQ(qrTaps, 0);
    EXPECT_FALSE(ShareService::shared().presentation().has_value());
    runLoop();
    EXPECT_EQ(qrTaps, 1);
    EXPECT_TRUE(results.empty());
}

TEST_F(ShareServiceTest, EditorGoesStraightToOnePlatformAndCanBeCancelled)
{
    auto& share = ShareService::shared();
    std::vector<ShareResult> results;
    share.showShareView(SharePlatform::WeChatTimeline, card(), true, [&](const ShareResult& result) { results.push_back(result); });
    ASSERT_TRUE(share.presentation().has_value());
    EXPECT_EQ(share.presentation()->kind, SharePresentation::Kind::Editor);
    EXPECT_FALSE(share.pickPlatform(SharePlatform::WeChatTimeline)) << "an editor is not a picker";
    // Cancelling closes the editor; the Cancel result arrives on the loop.
    EXPECT_TRUE(share.cancel());
    runLoop();
    ASSERT_EQ(results.size(), 1u);
    EXPECT_EQ(results[0].state, ShareState::Cancel);
    EXPECT_EQ(results[0].platform, SharePlatform::WeChatTimeline);

    share.showShareView(SharePlatform::WeChatTimeline, card(), true, [&](const ShareResult& result) { results.push_back(result); });
    EXPECT_TRUE(share.publish());
    // The first publish closed the editor, so there is nothing left to publish.
    EXPECT_FALSE(share.publish()) << "one share, one result";
    runLoop();
    ASSERT_EQ(results.size(), 2u);
    EXPECT_EQ(results[1].state, ShareState::Success);
}

TEST_F(ShareServiceTest, OpenURLIsAnsweredForTheConnectedPlatformsOnly)
{
    auto& env = AppEnvironment::shared();
    auto wechat = env.serviceKey("wechat.appId");
    auto qq = env.serviceKey("qq.appId");
    char qqHex[16];
    // Builds "QQ" followed by the QQ id as at least eight uppercase hex digits, so an id of 100
    // gives "QQ00000064".
    std::snprintf(qqHex, sizeof qqHex, "QQ%08llX", std::stoull(qq));
    // A non-null address passed as the app delegate argument.
    static const void* const appDelegate = &env;

    struct Case {
        std::string url;
        bool expected;
    };
    const Case cases[] = {
        { wechat + "://platformId=wechat", true },
        { "tencent" + qq + "://qzapp/mqzone/0", true },
        { std::string(qqHex) + "://response_from_qq?source=qq", true },
        { "wx0000000000000000://oauth", false },
        { "http://" + wechat + "/", false },
        { "nonsense", false },
    };
    auto& share = ShareService::shared();
    for (auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(share.handleOpenURL(c.url, appDelegate), c.expected);
        // The overload with a source app and annotation must answer the same as the short one.
        EXPECT_EQ(share.handleOpenURL(c.url, "com.tencent.xin", Value(), appDelegate), c.expected);
    }
    share.setOpenURLAnswer(true);
    EXPECT_TRUE(share.handleOpenURL("nonsense", appDelegate));
    // Six cases with two calls each, plus the one call after setOpenURLAnswer, make 13.
    EXPECT_EQ(share.log().count("handleOpenURL"), 13);
    EXPECT_EQ(share.log().last("handleOpenURL")->arguments["weChatDelegate"], true);
}
