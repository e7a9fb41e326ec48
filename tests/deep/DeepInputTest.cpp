/*
 * Feeds the app input nested far deeper than any it expects, once for each place it reads outside
 * data: a login reply, the user defaults file, the stored account summary, a keychain item, a
 * settings file named by an environment variable, and a web page. Each row gets a fresh Scene of
 * loopback server and test app. It puts the deep input where that reader looks, lets the app read
 * it, and checks that the reader fell back to what it does with input it cannot parse. Rows that
 * change process-wide settings put them back before they end.
 */
#include "app/GuideViewController.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Keychain.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/WebView.h"
#include "rewards/CreditWebView.h"
#include "rewards/CreditWebViewController.h"
#include "server/FirstHttpRequest.h"
#include "server/KeychainHelper.h"
#include "server/KeychainIDFA.h"
#include "server/LoginInfo.h"
#include "support/FileManager.h"
#include "support/MyTool.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>

using namespace platform;
using testing_support::LoopbackServer;
using testing_support::ScriptedReply;
using testing_support::TestApp;

namespace {

// As deep as the reply that took the app down: {"a":{"a":...1...}}.
constexpr int levels = 100000;

// Opens `levels` objects, writes a 1, then closes them all; with levels at 3 this gives
// {"a":{"a":{"a":1}}}. The text is built flat in a loop, so making it needs no recursion of its
// own.
std::string nestedJson()
{
    std::string text;
    for (int i = 0; i < levels; ++i)
        text += "{\"a\":";
    text += '1';
    return text + std::string(levels, '}');
}

bool contains(const std::vector<std::string>& texts, const std::string& text)
{
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

// A new server and app for each row, so nothing one row plants or loads is seen by the next.
struct Scene {
    LoopbackServer server;
    TestApp app;
};

struct Row {
    const char* kind;
    // Puts the deep input where the app reads it, lets the app read it, and checks that
    // it took the way of any input that does not read.
    std::function<void(Scene&)> run;
};

}

// Each kind of outside input, nested 100 000 levels deep, takes the way of input that
// does not read: no crash, no stack exhausted, nothing kept from it.
TEST(DeepInput, EachKindTakesItsFailurePath)
{
    static const Row rows[] = {
        { "login reply",
            [](Scene& s) {
                // The login action answers with the deep JSON, so the reply parser is the first
                // code to meet it.
                s.server.replyToAction("login", ScriptedReply::json(nestedJson()));
                s.server.useAsAppServer();
                s.app.launch();
                int calls = 0;
                // The callback has to run exactly once, with all three results empty, the same as
                // for a reply that does not parse; `calls` counts the runs.
                FirstHttpRequest::requestToLoginWithPhoneNumber("13800138000", "secret",
                    [&](OptionalValue result, std::shared_ptr<LoginInfo> info, std::optional<std::string> date) {
                        ++calls;
                        EXPECT_FALSE(result);
                        EXPECT_FALSE(info);
                        EXPECT_FALSE(date);
                    });
                s.app.runUntilIdle();
                EXPECT_EQ(calls, 1);
                EXPECT_EQ(s.app.overlayText(), "当前网络不给力呦!");
                // Neither the login flag nor an account summary may be written from a reply that
                // failed.
                EXPECT_FALSE(MyTool::getObjectForKey("isLogined"));
                EXPECT_FALSE(FileManager::getObject());
            } },
        { "user defaults",
            [](Scene& s) {
                // The launch reads the phone number for the offer walls.
                std::string path = UserDefaults::standard().filePath();
                std::filesystem::create_directories(std::filesystem::path(path).parent_path());
                // isGuided and isLogined on their own would read, but the deep phoneNumber must
                // make the whole file read as empty. resetStandard drops the loaded defaults so
                // that the launch reads this file.
                ASSERT_TRUE(AtomicFile::write(path, R"({"isGuided":"YES","isLogined":"YES","phoneNumber":)" + nestedJson() + "}"));
                UserDefaults::resetStandard();
                s.app.launch();
                EXPECT_TRUE(s.app.root<GuideViewController>()) << "the defaults read as empty, so the guide shows";
                EXPECT_FALSE(MyTool::getObjectForKey("phoneNumber"));
            } },
        { "account summary",
            [](Scene&) {
                // The archive's class name comes from LoginInfo itself, so depth is the only thing
                // that can make this read fail.
                ASSERT_TRUE(AtomicFile::write(FileManager::getFilePath(),
                    R"({"archive":1,"root":{"record":{"class":")" + LoginInfo().archiveClassName() + R"(","fields":{"lijin":{"value":)"
                        + nestedJson() + "}}}}}"));
                EXPECT_FALSE(FileManager::getObject());
            } },
        { "keychain item",
            [](Scene&) {
                AppEnvironment::shared().setAdvertisingTrackingEnabled(false);
                // The device identifier's item holds an archive of the identifier.
                auto query = KeychainHelper::getKeychainQuery("com.kvel.Tallowick.idfa");
                // Only the stored value is deep; the query is the one KeychainIDFA looks the item
                // up with.
                ASSERT_EQ(Keychain::add(query, R"({"archive":1,"root":{"value":)" + nestedJson() + "}}"), KeychainStatus::Success);
                auto identifier = KeychainIDFA::IDFA();
                // Lowercase hex in the 8-4-4-4-12 grouping.
                static const std::regex uuid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
                ASSERT_TRUE(identifier && std::regex_match(*identifier, uuid)) << "a new identifier, as for a damaged item";
                EXPECT_EQ(KeychainIDFA::getIdfaString(), identifier) << "and it replaces the item";
                // The item file itself nested too deep (its data, "78", is "x" in hex).
                KeychainIDFA::deleteIDFA();
                ASSERT_TRUE(AtomicFile::write(Keychain::itemPath(query), R"({"data":"78","service":)" + nestedJson() + "}"));
                // An item file too deep to parse is looked up as if there were no item.
                EXPECT_FALSE(Keychain::copyMatching(query));
            } },
        { "settings file",
            [](Scene& s) {
                std::string path = s.app.home().root() + "/deep-settings.json";
                ASSERT_TRUE(AtomicFile::write(path, R"({"probe":"read","device":{"model":)" + nestedJson() + "}}"));
                auto& env = AppEnvironment::shared();
                ::setenv("TALLOWICK_SETTINGS", path.c_str(), 1);
                // Loads the settings from the file the variable names; the probe is read before
                // anything is restored.
                env.load();
                OptionalValue probe = env.setting("probe");
                ::unsetenv("TALLOWICK_SETTINGS");
                // Reloads without the variable and points the shared environment back at this
                // scene's folders, before the check, so later rows start from the usual settings.
                env.load();
                env.setHomeDirectory(s.app.home().home());
                env.setKeychainDirectory(s.app.home().keychain());
                EXPECT_FALSE(probe) << "the file is ignored whole, as one that is not JSON";
            } },
        { "web page",
            [](Scene& s) {
                // gumbo takes time with the square of this page's depth: it runs out of
                // its budget. Counted in allocations here, so that nothing waits on time.
                struct RestoreBudget {
                    // The destructor puts the saved budget back on any way out of the lambda.
                    GumboArena::Budget saved = WebView::parseBudget();
                    ~RestoreBudget() { WebView::setParseBudget(saved); }
                } restore;
                GumboArena::Budget budget = WebView::parseBudget();
                // Only the step count changes; the other budget fields keep their current values.
                budget.steps = 100000;
                WebView::setParseBudget(budget);
                std::string page = "<!DOCTYPE html><html><head><title>深处</title></head><body>";
                // Only opening div tags, none closed, so the nesting is `levels` deep.
                for (int i = 0; i < levels; ++i)
                    page += "<div>";
                s.server.reply("/deep", { 200, "text/html; charset=utf-8", page + "最深处的一行" });
                s.server.useAsAppServer();
                s.app.launchSignedIn("13800138000");
                auto mall = s.app.open(std::make_shared<CreditWebViewController>(s.server.url("/deep")));
                s.app.runUntilIdle();
                // The load has finished and committed nothing: no URL, the title unchanged, and
                // the deepest text not on screen.
                EXPECT_FALSE(mall->webView()->isLoading());
                EXPECT_EQ(mall->webView()->request().url, "") << "nothing of the page was committed";
                EXPECT_EQ(mall->title(), "加载中") << "a failed load leaves the title";
                EXPECT_FALSE(contains(s.app.textsOnScreen(), "最深处的一行")) << s.app.describeScreen();
            } },
    };
    // SCOPED_TRACE tags any failure with the row's kind; each Scene is destroyed at the end of its
    // iteration.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.kind);
        Scene scene;
        row.run(scene);
    }
}
