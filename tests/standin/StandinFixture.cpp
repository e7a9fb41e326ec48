#include "tests/standin/StandinFixture.h"

#include <cstdlib>

void StandinFixture::SetUp()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "standin-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    m_dataDir = pattern;

    standin::ServerOptions options;
    options.port = 0;
    options.dataDir = m_dataDir;
    // Fewer rounds keep the tests quick; the hashing itself is the same.
    options.passwordIterations = 1000;
    options.logRequests = false;
    m_server = std::make_unique<standin::StandinServer>(options);
    ASSERT_TRUE(m_server->start());
    m_client = std::make_unique<StandinClient>(m_server->port());
}

void StandinFixture::TearDown()
{
    m_client.reset();
    m_server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_dataDir, ignored);
}

void StandinFixture::signUp(const std::string& phone, const std::string& password, const std::string& uuid)
{
    std::string code = smsCode(phone);
    ASSERT_EQ(post("register", { { "account", phone }, { "password", password }, { "code", code + "_ios" } }, uuid).result(), 10000);
    ASSERT_EQ(post("login", { { "account", phone }, { "password", password } }, uuid).result(), 10000);
}
