#include "tests/e2e/ClipboardOwner.h"
#include "tests/e2e/DesktopAppFixture.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempHome.h"
#include "platform/foundation/UserDefaults.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <memory>

using namespace testing_support;
using namespace std::chrono_literals;
using platform::Rect;

namespace {

// The login screen's fields and button, in points.
const platform::Point loginPhone { 175, 207 };
const platform::Point loginPassword { 175, 248 };
const platform::Point loginTap { 233, 313 };
// Where the fields draw their text (in the fields' grey), clear of each other.
const Rect phoneText { 67.5, 184, 215, 40 };
const Rect passwordText { 67.5, 232, 215, 34 };
const ShotImage::Rgb textGrey { 50, 50, 50 };

// How long the app waits for the clipboard's owner (TALLOWICK_CLIPBOARD_ANSWER_SECONDS).
// An owner that answers does so far within this, however late a loaded machine (a
// sanitizer's build, busy loops) makes its answer reach the app.
constexpr int answeringOwnersLimit = 600;
// An owner that never answers is given up on after this, not after the app's default.
constexpr int silentOwnersLimit = 2;

// The desktop's clipboard is read with xclip, as another program on the desktop would
// paste it, or owned by the test itself (ClipboardOwner), which answers as it is told.
class DesktopClipboard : public DesktopAppFixture {
protected:
    // The app on its login screen, its window focused, on a display of its own (under a
    // window manager when `managed`), waiting `answerLimit` seconds for the clipboard's
    // owner.
    void openLogin(LoopbackServer& server, bool managed, int answerLimit)
    {
        platform::UserDefaults::standard().setObject("isGuided", platform::Value("YES"));
        platform::UserDefaults::standard().synchronize();
        if (!m_display)
            startDisplay();
        if (managed)
            startManagedDisplay();
        if (IsSkipped())
            return;
        server.replyToAction("login", ScriptedReply::json(R"({"result":11002})"));
        ASSERT_TRUE(launch(server.appBaseURL(), { "TALLOWICK_CLIPBOARD_ANSWER_SECONDS=" + std::to_string(answerLimit) }));
        ASSERT_TRUE(xdotool({ managed ? "windowactivate" : "windowfocus", "--sync", m_window }));
    }

    // 登录 with what the fields hold: the form the app sent (one login at a time).
    std::map<std::string, std::string> login(LoopbackServer& server)
    {
        EXPECT_TRUE(click(loginTap));
        EXPECT_TRUE(server.waitForRequestTo(LoopbackServer::actionPath("login"), ChildProcess::patience))
            << "the fields did not hold a login\n" << everything();
        auto sent = server.requestsToAction("login");
        EXPECT_EQ(sent.size(), 1u);
        server.clearRequests();
        return sent.empty() ? std::map<std::string, std::string> {} : sent.back().form();
    }

    // Screenshots (F12) one after another until the time: each is the window answering.
    ::testing::AssertionResult answersUntil(std::chrono::steady_clock::time_point until)
    {
        while (std::chrono::steady_clock::now() < until)
            if (!screenshot())
                return ::testing::AssertionFailure() << "the window stopped answering\n" << everything();
        return ::testing::AssertionSuccess();
    }

    // Screenshots until the field shows more text than it did (`before` pixels of the
    // text's grey): a paste has landed once its owner's answer came.
    ::testing::AssertionResult showsMoreText(const Rect& field, int before)
    {
        auto deadline = std::chrono::steady_clock::now() + ChildProcess::patience;
        int now = before;
        while (std::chrono::steady_clock::now() < deadline) {
            auto image = screenshot();
            if (!image || !image->isLoaded())
                return ::testing::AssertionFailure() << "no screenshot\n" << everything();
            now = image->count(textGrey, field);
            if (now > before + 100)
                return ::testing::AssertionSuccess();
        }
        return ::testing::AssertionFailure() << "the field did not show the pasted text (" << now << " pixels of its grey, " << before
                                             << " before)\n" << everything();
    }

    void closeAndEnd()
    {
        ASSERT_TRUE(m_display->closeWindow(std::stoul(m_window)));
        expectEnd(0, "");
    }
};

}

// 复制 on the friends page puts exactly the invitation code on the desktop's clipboard,
// where any other program finds it while the app runs.
TEST_F(DesktopClipboard, CopyPutsTheInvitationCodeOnTheDesktopClipboard)
{
    LoopbackServer server;
    server.replyToAction("getMyShareDetail", ScriptedReply::json(R"({"inviteKey":"K7Q2","friendShareRate":"0.1;0.05;0.02"})"));
    storeSignedIn("13700000000");
    ASSERT_TRUE(launch(server.appBaseURL()));

    ASSERT_TRUE(click({ 280, 543 })); // the friends tab
    ASSERT_TRUE(server.waitForRequestTo(LoopbackServer::actionPath("getMyShareDetail"), ChildProcess::patience)) << everything();
    // The page is built when its reply has been handled: the code label's grey frame shows.
    const Rect codeLabel { 15, 444, 156, 34 };
    const ShotImage::Rgb frameGrey { 153, 153, 153 };
    bool built = false;
    for (int shot = 0; shot < 100 && !built; ++shot) {
        auto image = screenshot();
        ASSERT_TRUE(image && image->isLoaded()) << everything();
        built = image->count(frameGrey, codeLabel) > 200;
    }
    ASSERT_TRUE(built) << "the friends page never showed\n" << everything();

    ASSERT_TRUE(click({ 242, 461 })); // 复制
    ASSERT_TRUE(screenshot()) << everything();
    auto pasted = ChildProcess::run({ "xclip", "-selection", "clipboard", "-o" }, m_display->environment());
    ASSERT_EQ(pasted.status, 0) << "xclip (Debian's xclip package) could not read the clipboard\n" << pasted.output;
    EXPECT_EQ(pasted.output, "K7Q2");

    // The clipboard is given back before the window and SDL go: a plain close, cleanly.
    ASSERT_TRUE(m_display->closeWindow(std::stoul(m_window)));
    expectEnd(0, "");
}

// A number copied elsewhere on the desktop is pasted into the login screen's fields with
// Ctrl+V or Shift+Insert, with or without a window manager: the phone field's number pad
// keeps only its digits, the password field takes the text as it is and nothing of the
// keys themselves; the login sends both, and the clipboard keeps the text.
TEST_F(DesktopClipboard, PasteKeysPasteTheDesktopClipboardIntoTheFocusedField)
{
    const struct {
        const char* how;
        bool managed;
        const char* keys;
    } cases[] = {
        { "Ctrl+V", false, "ctrl+v" },
        { "Ctrl+V under a window manager", true, "ctrl+v" },
        { "Shift+Insert under a window manager", true, "shift+Insert" },
    };
    const std::string copied = m_home.root() + "/copied";
    std::ofstream(copied) << "138 0013 8000";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        LoopbackServer server;
        openLogin(server, c.managed, answeringOwnersLimit);
        if (IsSkipped() || HasFatalFailure())
            return;

        // Another program owns the clipboard, as a browser or a terminal would after a copy.
        ChildProcess owner({ "xclip", "-quiet", "-selection", "clipboard", "-i", copied }, m_display->environment());
        ASSERT_TRUE(owner.started());
        auto held = [&] {
            auto read = ChildProcess::run({ "xclip", "-selection", "clipboard", "-o" }, m_display->environment());
            return read.status == 0 && read.output == "138 0013 8000";
        };
        bool owned = false;
        for (int look = 0; look < 600 && !owned; ++look)
            owned = held();
        ASSERT_TRUE(owned) << "xclip (Debian's xclip package) did not take the clipboard\n" << owner.errors();

        // A paste lands once the owner has answered: each is seen on screen before the
        // next step, as a person would look.
        auto empty = screenshot();
        ASSERT_TRUE(empty && empty->isLoaded()) << everything();
        ASSERT_TRUE(click(loginPhone));
        ASSERT_TRUE(xdotool({ "key", c.keys }));
        ASSERT_TRUE(showsMoreText(phoneText, empty->count(textGrey, phoneText)));
        ASSERT_TRUE(click(loginPassword));
        ASSERT_TRUE(xdotool({ "key", c.keys }));
        ASSERT_TRUE(showsMoreText(passwordText, empty->count(textGrey, passwordText)));
        auto form = login(server);
        EXPECT_EQ(form["account"], "13800138000");
        EXPECT_EQ(form["password"], "138 0013 8000");
        EXPECT_TRUE(held()) << "the clipboard lost its text";

        closeAndEnd();
        m_app.reset();
        m_display.reset();
    }
}

// A paste asks the clipboard's owner for its text and goes on with the window until the
// answer comes, late as it may be (more than a second here): the text lands in the field
// that asked, and the clipboard stays with its owner. The owner answers in each way X11
// programs do: as UTF-8 at once, in parts (INCR), or as Latin-1 (STRING) once it has
// refused UTF-8.
TEST_F(DesktopClipboard, APasteTakesTheOwnersLateAnswerAndLeavesTheClipboardWithIt)
{
    enum class Answer { Utf8, InParts, Latin1 };
    std::string longText;
    for (int i = 0; i < 200; ++i)
        longText += "138 0013 8000 ";
    const struct {
        const char* how;
        bool managed;
        const char* keys;
        Answer answer;
        std::string copied;
        std::string pasted;
    } cases[] = {
        { "UTF-8, Ctrl+V", false, "ctrl+v", Answer::Utf8, "138 0013 8000", "138 0013 8000" },
        { "UTF-8, Shift+Insert under a window manager", true, "shift+Insert", Answer::Utf8, "138 0013 8000", "138 0013 8000" },
        { "in parts of 100 bytes", false, "ctrl+v", Answer::InParts, longText, longText },
        { "Latin-1", false, "ctrl+v", Answer::Latin1, "caf\xe9 138", "caf\xc3\xa9 138" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        LoopbackServer server;
        openLogin(server, c.managed, answeringOwnersLimit);
        if (IsSkipped() || HasFatalFailure())
            return;
        // Gone before its server: a connection lost ends the test's process.
        auto owner = std::make_unique<ClipboardOwner>(m_display->name());
        ASSERT_TRUE(owner->isReady()) << owner->problem();

        ASSERT_TRUE(click(loginPassword));
        ASSERT_TRUE(xdotool({ "key", c.keys }));
        auto request = owner->waitForRequest(ChildProcess::patience);
        ASSERT_TRUE(request) << "the app did not ask for the clipboard\n" << everything();
        EXPECT_EQ(request->targetName, "UTF8_STRING");
        if (c.answer == Answer::Latin1) {
            owner->refuse(*request);
            request = owner->waitForRequest(ChildProcess::patience);
            ASSERT_TRUE(request) << "the app did not ask again\n" << everything();
            EXPECT_EQ(request->targetName, "STRING");
        }
        ASSERT_TRUE(answersUntil(std::chrono::steady_clock::now() + 1500ms));
        EXPECT_TRUE(owner->stillOwns()) << "the clipboard was taken while its owner was still to answer";
        if (c.answer == Answer::InParts)
            ASSERT_TRUE(owner->answerInParts(*request, c.copied, "UTF8_STRING", 100, ChildProcess::patience))
                << "the app stopped taking the parts\n" << everything();
        else
            owner->answer(*request, c.copied, c.answer == Answer::Latin1 ? "STRING" : "UTF8_STRING");

        ASSERT_TRUE(click(loginPhone));
        ASSERT_TRUE(xdotool({ "type", "13900139000" }));
        auto form = login(server);
        EXPECT_EQ(form["account"], "13900139000");
        EXPECT_EQ(form["password"], c.pasted);
        EXPECT_TRUE(owner->stillOwns());
        closeAndEnd();
        owner.reset();
        m_app.reset();
        m_display.reset();
    }
}

// A paste that gets no text in time is dropped, saying why, and leaves everything as it
// was: the clipboard with its owner, the field empty, the window answering. Its owner
// either does not answer within the app's limit, which the app names (an answer after it
// is pasted neither then nor for a later paste), or answers with more than the app
// takes. A paste still waiting when the window closes goes with it.
TEST_F(DesktopClipboard, APasteWithoutTextInTimeIsDroppedAndLeavesTheClipboardAsItWas)
{
    enum class Owner { Silent, TooMuch };
    const struct {
        const char* how;
        Owner kind;
        int answerLimit;
        const char* said;
    } cases[] = {
        { "an owner that does not answer", Owner::Silent, silentOwnersLimit,
            "tallowick: the clipboard's owner did not answer within 2 s; nothing pasted, the clipboard is left as it is" },
        { "an owner with more than a mebibyte", Owner::TooMuch, answeringOwnersLimit, "tallowick: the clipboard's text is over 1 MiB" },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        LoopbackServer server;
        openLogin(server, false, c.answerLimit);
        if (IsSkipped() || HasFatalFailure())
            return;
        // Gone before its server: a connection lost ends the test's process.
        auto owner = std::make_unique<ClipboardOwner>(m_display->name());
        ASSERT_TRUE(owner->isReady()) << owner->problem();

        ASSERT_TRUE(click(loginPhone));
        ASSERT_TRUE(xdotool({ "key", "ctrl+v" }));
        auto request = owner->waitForRequest(ChildProcess::patience);
        ASSERT_TRUE(request) << "the app did not ask for the clipboard\n" << everything();
        if (c.kind == Owner::TooMuch)
            owner->answer(*request, std::string((1u << 20) + 1, '1'), "UTF8_STRING");
        ASSERT_TRUE(m_app->waitForOutput(c.said))
            << "the app did not say why nothing was pasted\n" << everything();
        EXPECT_TRUE(owner->stillOwns()) << "the clipboard was taken from its owner";
        // The next paste asks anew, and an answer to the first that comes now is not
        // taken for it.
        ASSERT_TRUE(click(loginPassword));
        ASSERT_TRUE(xdotool({ "key", "ctrl+v" }));
        ASSERT_TRUE(owner->waitForRequest(ChildProcess::patience)) << "the app did not ask for the clipboard again\n" << everything();
        if (c.kind == Owner::Silent)
            owner->answer(*request, "13800138000", "UTF8_STRING");

        ASSERT_TRUE(click(loginPhone));
        ASSERT_TRUE(xdotool({ "type", "13900139000" }));
        ASSERT_TRUE(click(loginPassword));
        ASSERT_TRUE(xdotool({ "type", "pw" }));
        auto form = login(server);
        EXPECT_EQ(form["account"], "13900139000");
        EXPECT_EQ(form["password"], "pw");
        // The second paste is still waiting as the window closes (the silent owner's may
        // have been given up on by then).
        closeAndEnd();
        EXPECT_TRUE(owner->stillOwns());
        owner.reset();
        m_app.reset();
        m_display.reset();
    }
}

// A paste lands in the field it was asked in, once for each press, wherever the keys
// went while its owner was still to answer; one whose field has gone by then (a login
// took the screen away) is dropped, saying so.
TEST_F(DesktopClipboard, APasteLandsInTheFieldItWasAskedInOncePerPress)
{
    LoopbackServer server;
    openLogin(server, false, answeringOwnersLimit);
    if (IsSkipped() || HasFatalFailure())
        return;
    // The first login fails and leaves the screen; the second succeeds and replaces it.
    auto logins = std::make_shared<std::atomic<int>>(0);
    server.handle(LoopbackServer::actionPath("login"), [logins](const RecordedRequest&) {
        return ScriptedReply::json(++*logins == 1 ? R"({"result":11002})" : R"({"result":10000})");
    });
    ClipboardOwner owner(m_display->name());
    ASSERT_TRUE(owner.isReady()) << owner.problem();

    ASSERT_TRUE(click(loginPhone));
    ASSERT_TRUE(xdotool({ "key", "ctrl+v" }));
    auto request = owner.waitForRequest(ChildProcess::patience);
    ASSERT_TRUE(request) << "the app did not ask for the clipboard\n" << everything();
    ASSERT_TRUE(click(loginPassword));
    ASSERT_TRUE(xdotool({ "key", "ctrl+v", "ctrl+v" }));
    // The app has had the keys before the answer comes.
    ASSERT_TRUE(screenshot()) << everything();
    owner.answer(*request, "138 0013 8000", "UTF8_STRING");
    auto form = login(server);
    EXPECT_EQ(form["account"], "13800138000");
    EXPECT_EQ(form["password"], "138 0013 8000138 0013 8000");

    ASSERT_TRUE(click(loginPassword));
    ASSERT_TRUE(xdotool({ "key", "ctrl+v" }));
    request = owner.waitForRequest(ChildProcess::patience);
    ASSERT_TRUE(request) << "the app did not ask for the clipboard\n" << everything();
    form = login(server);
    EXPECT_EQ(form["password"], "138 0013 8000138 0013 8000");
    // The tabs have replaced the login screen.
    ASSERT_TRUE(m_app->waitForOutput("[push] setTagsAndAlias")) << everything();
    owner.answer(*request, "138 0013 8000", "UTF8_STRING");
    EXPECT_TRUE(m_app->waitForOutput("tallowick: the clipboard's text came after its field had gone or been covered; not pasted"))
        << everything();
    EXPECT_TRUE(owner.stillOwns());
    closeAndEnd();
}
