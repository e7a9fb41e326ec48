#include "tests/e2e/AppAgainstStandin.h"

#include "host/ScriptParser.h"
#include "host/ScriptRunner.h"
#include "platform/foundation/AppEnvironment.h"

#include <algorithm>

void AppAgainstStandin::SetUp()
{
    m_root = m_app.home().root();
    standin::ServerOptions options;
    // Port 0 lets the server take any free port; serverURL reads the one it got.
    options.port = 0;
    options.dataDir = m_root + "/standin-data";
    // Fewer rounds keep the tests quick; the hashing itself is the same.
    options.passwordIterations = 1000;
    options.logRequests = false;
    m_server = std::make_unique<standin::StandinServer>(options);
    ASSERT_TRUE(m_server->start());
    // Must follow start, since serverURL needs the port that was bound.
    platform::AppEnvironment::shared().setServerBaseURL(serverURL());
}

void AppAgainstStandin::TearDown()
{
    // Replies still under way land before their server and the app go.
    host::ScriptRunner::settle();
    m_console.reset();
    m_server.reset();
}

std::string AppAgainstStandin::serverURL() const
{
    return "http://127.0.0.1:" + std::to_string(m_server->port()) + "/app188/";
}

std::string AppAgainstStandin::shotsDirectory() const
{
    return m_root + "/shots";
}

void AppAgainstStandin::launch()
{
    m_console = std::make_unique<host::ServiceConsole>(m_log);
    // The console exists before the app launches, so lastSmsCode has a console to ask from then
    // on.
    host::ServiceConsole::placeDevice();
    m_app.launch();
    host::ScriptRunner::settle();
    host::ServiceConsole::answerRemoteNotificationRegistration();
}

::testing::AssertionResult AppAgainstStandin::play(const std::string& script)
{
    auto parsed = host::ScriptParser::parse(script);
    if (!parsed.ok())
        return ::testing::AssertionFailure() << parsed.error;
    host::ScriptRunner::Options options;
    options.shotsDirectory = shotsDirectory();
    options.scale = shotScale;
    options.log = &m_log;
    // The code is read when the runner asks for it during the run, not when play is called.
    options.smsCode = [this] { return lastSmsCode(); };
    auto result = host::ScriptRunner(options).run(parsed.steps);
    // A failure carries the whole console log after the runner's message.
    if (!result.ok)
        return ::testing::AssertionFailure() << result.message << "\n--- console ---\n" << m_log.str();
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AppAgainstStandin::fillInRegistration(const std::string& phone, const std::string& password)
{
    return play("swipe 300 300 20 300\nwait 1\nswipe 300 300 20 300\nwait 1\n"
                "tap text 开始赚钱\nwait 1\n"
                "tap tag 3\nwait 1\n"
                "tap tag 1\ntype " + phone + "\n"
                "tap tag 2\ntype " + password + "\n"
                "tap tag 3\ntype " + password + "\n"
                "tap text 下一步\nwait 1\n"
                "tap text 获取验证码\nwait 1\n"
                "tap point 160 149\n");
}

::testing::AssertionResult AppAgainstStandin::registerAccount(const std::string& phone, const std::string& password)
{
    auto filled = fillInRegistration(phone, password);
    // A failed fill-in is returned as it is, so the second script never plays on an unexpected
    // screen.
    if (!filled)
        return filled;
    return play("type-sms-code\ntap text 提交\nwait 1\ntap text 跳过\nwait 1\n");
}

::testing::AssertionResult AppAgainstStandin::logIn(const std::string& phone, const std::string& password)
{
    return play("tap tag 1\ntype " + phone + "\ntap tag 2\ntype " + password + "\ntap tag 4\nwait 2\n");
}

std::unique_ptr<ShotImage> AppAgainstStandin::readShot(const std::string& name) const
{
    return std::make_unique<ShotImage>(shotsDirectory() + "/" + name + ".png", shotScale);
}

bool AppAgainstStandin::showsText(const std::string& text) const
{
    auto texts = m_app.textsOnScreen();
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}
