#include "app/AppDelegate.h"
#include "app/CheckVersionView.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <regex>

using namespace platform;
using testing_support::LoopbackServer;
using testing_support::ScriptedReply;
using testing_support::TestApp;

namespace {

enum class Prompt { None, Optional, Forced };

ScriptedReply configReply(const Value& config)
{
    return { 200, "application/json", Value { { "result", 10000 }, { "config", config } }.dump() };
}

std::vector<std::shared_ptr<CheckVersionView>> cards(TestApp& app)
{
    return findViews<CheckVersionView>(app.window());
}

Prompt promptOn(TestApp& app)
{
    auto shown = cards(app);
    if (shown.empty())
        return Prompt::None;
    bool canCancel = app.viewWithText("取消", shown.back()) != nullptr;
    EXPECT_TRUE(app.viewWithText("确定", shown.back()));
    EXPECT_TRUE(app.viewWithText("发现新版本", shown.back()));
    return canCancel ? Prompt::Optional : Prompt::Forced;
}

// The launch's check against a server that answers with this configuration.
class UpdateCheck : public ::testing::Test {
protected:
    void launch(const std::string& build, const Value& config, Size screen = TestApp::screen568)
    {
        m_server.replyToAction("getConfig", configReply(config));
        m_app = std::make_unique<TestApp>(screen);
        m_server.useAsAppServer();
        AppEnvironment::shared().mutableBundle().buildVersion = build;
        m_app->launchSignedIn();
    }

    LoopbackServer m_server;
    std::unique_ptr<TestApp> m_app;
};

}

// Versions compare as the leading integer of each text: "1.2" is 1, a text without a
// number is 0.
TEST_F(UpdateCheck, VersionTable)
{
    static const struct {
        const char* build;
        Value minVersion;
        Value currentVersion;
        Prompt expected;
    } cases[] = {
        { "12", "12", "13", Prompt::Optional },
        { "12", "13", "13", Prompt::Forced },
        { "12", "12", "12", Prompt::None },
        { "12", "13", "11", Prompt::Forced },
        { "1.2", "1", "2", Prompt::Optional },
        { "12", 13, 12, Prompt::Forced },
        { "12", " 13abc", "0", Prompt::Forced },
        { "12", "abc", "1.9", Prompt::None },
        { "12", nullptr, nullptr, Prompt::None },
        { "12", "99999999999", "0", Prompt::Forced },
        { "", "0", "1", Prompt::Optional },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(std::string(row.build) + " against " + row.minVersion.dump() + "/" + row.currentVersion.dump());
        launch(row.build, { { "minVersionApple", row.minVersion }, { "versionApple", row.currentVersion }, { "updateInfoApple", "修复若干问题" } });
        EXPECT_EQ(static_cast<int>(promptOn(*m_app)), static_cast<int>(row.expected));
        m_app.reset();
    }
}

TEST_F(UpdateCheck, FailedRequestShowsNothing)
{
    m_server.replyToAction("getConfig", { 500, "text/html", "oops" });
    m_app = std::make_unique<TestApp>();
    m_server.useAsAppServer();
    m_app->launch();
    EXPECT_EQ(static_cast<int>(promptOn(*m_app)), static_cast<int>(Prompt::None));
    EXPECT_EQ(m_server.requestsTo(LoopbackServer::actionPath("getConfig")).size(), 1u);
}

// "确定" opens the install link and leaves the prompt: a forced update cannot be put off.
// The link is the installer's fixed form around the product's web host and the
// manifest's name; the download link the server sends plays no part.
TEST_F(UpdateCheck, ForcedPromptStaysAfterConfirm)
{
    launch("1", { { "minVersionApple", "2" }, { "updateInfoApple", "必须更新" }, { "appDownloadUrlApple", "http://server.example/app.ipa" } });
    ASSERT_EQ(static_cast<int>(promptOn(*m_app)), static_cast<int>(Prompt::Forced));
    // The shipped settings name a host and a manifest.
    EXPECT_TRUE(std::regex_match(AppDelegate::installLink(), std::regex(R"(itms-services:///\?action=download-manifest&url=https://[\w.-]+/[\w.-]+\.plist)")))
        << AppDelegate::installLink();
    AppEnvironment::shared().setServiceKey("product.webHost", "dl.tallow.example");
    AppEnvironment::shared().setServiceKey("update.manifestName", "Pelmora-2");
    ASSERT_TRUE(m_app->tapText("确定"));
    ASSERT_EQ(Application::shared().openedURLs().size(), 1u);
    EXPECT_EQ(Application::shared().openedURLs().front(), "itms-services:///?action=download-manifest&url=https://dl.tallow.example/Pelmora-2.plist");
    EXPECT_EQ(cards(*m_app).size(), 1u);
    // The dimming layer takes every touch: the shell below cannot be reached.
    EXPECT_FALSE(m_app->tapText("收益"));
}

// Checks answered before the user reacts pile prompts up; each "取消" takes away its
// own prompt, the top one first.
TEST_F(UpdateCheck, EachCancelRemovesItsOwnPrompt)
{
    launch("1", { { "versionApple", "2" }, { "updateInfoApple", "可选更新" } });
    auto first = cards(*m_app);
    ASSERT_EQ(first.size(), 1u);
    std::size_t windowViews = m_app->window()->subviews().size();

    m_app->enterForeground();
    auto both = cards(*m_app);
    ASSERT_EQ(both.size(), 2u);
    EXPECT_EQ(m_app->window()->subviews().size(), windowViews + 2);

    ASSERT_TRUE(m_app->tapText("取消"));
    auto left = cards(*m_app);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left.front(), first.front());
    EXPECT_EQ(m_app->window()->subviews().size(), windowViews);

    ASSERT_TRUE(m_app->tapText("取消"));
    EXPECT_TRUE(cards(*m_app).empty());
    EXPECT_EQ(m_app->window()->subviews().size(), windowViews - 2);
    EXPECT_TRUE(m_app->tapText("收益"));
}

// The card stands 40 points from each side, its given top at a fifth of a short screen
// and a quarter of a tall one; it grows with the text around that centre.
TEST_F(UpdateCheck, CardPlacement)
{
    static const struct {
        Size screen;
        double givenY;
    } cases[] = {
        { TestApp::screen480, 96 },
        { TestApp::screen568, 142 },
        { TestApp::screen667, 166.75 },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.screen.height);
        launch("1", { { "versionApple", "2" }, { "updateInfoApple", "1. 新增抽奖\n2. 修复若干问题" } }, row.screen);
        auto shown = cards(*m_app);
        ASSERT_EQ(shown.size(), 1u);
        auto card = shown.front();
        EXPECT_DOUBLE_EQ(card->center().y, row.givenY + 100);
        EXPECT_DOUBLE_EQ(card->frame().x(), 40);
        EXPECT_DOUBLE_EQ(card->bounds().width(), row.screen.width - 80);
        EXPECT_GT(card->bounds().height(), 160);
        m_app->advance(std::chrono::milliseconds(300));
        m_app.reset();
    }
}
