/*
 * Gives each test a fresh temporary data folder and a running server, keeps the server's log lines
 * for searching, and removes both at the end. restartWith() may be called again mid-test, and it
 * rebuilds the client for the new server's port.
 */
#include "tests/standin/StandinFixture.h"

#include <cstdlib>

void StandinFixture::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "standin-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dataDir = pattern;

    // The folder must exist first, because testOptions() points the server at m_dataDir.
    restartWith(testOptions());
}

standin::ServerOptions StandinFixture::testOptions()
{
    standin::ServerOptions options;
    options.port = 0;
    options.dataDir = m_dataDir;
    // Fewer rounds keep the tests quick; the hashing itself is the same.
    options.passwordIterations = 1000;
    options.logRequests = false;
    // Lines are appended under the mutex, so loggedLine() can read them while the server is still
    // logging.
    options.log = [this](const std::string& line) {
        std::lock_guard lock(m_logMutex);
        m_log.push_back(line);
    };
    return options;
}

void StandinFixture::restartWith(const standin::ServerOptions& options)
{
    // The old client and server go first; the new client is built after start() because port 0
    // lets the system choose the port.
    m_client.reset();
    m_server.reset();
    m_server = std::make_unique<standin::StandinServer>(options);
    ASSERT_TRUE(m_server->start());
    m_client = std::make_unique<StandinClient>(m_server->port());
}

std::string StandinFixture::loggedLine(const std::string& text)
{
    std::lock_guard lock(m_logMutex);
    for (const std::string& line : m_log) {
        if (line.find(text) != std::string::npos)
            return line;
    }
    return {};
}

void StandinFixture::TearDown()
{
    m_client.reset();
    m_server.reset();
    std::error_code ignored;
    // Errors are ignored, so a folder that cannot be removed does not fail the test.
    std::filesystem::remove_all(m_dataDir, ignored);
}

void StandinFixture::signUp(const std::string& phone, const std::string& password, const std::string& uuid)
{
    std::string code = smsCode(phone);
    ASSERT_EQ(post("register", { { "account", phone }, { "password", password }, { "code", code + "_ios" } }, uuid).result(), 10000);
    ASSERT_EQ(post("login", { { "account", phone }, { "password", password } }, uuid).result(), 10000);
}
