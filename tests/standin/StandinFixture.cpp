#include "tests/standin/StandinFixture.h"

#include "tools/standin-server/standin/RequestFrame.h"

#include <cstdio>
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
    m_client = std::make_unique<httplib::Client>("127.0.0.1", m_server->port());
}

void StandinFixture::TearDown()
{
    m_client.reset();
    m_server.reset();
    std::error_code ignored;
    std::filesystem::remove_all(m_dataDir, ignored);
}

std::string StandinFixture::device(int number)
{
    char text[40];
    std::snprintf(text, sizeof text, "6f1c2a3b-4d5e-4f60-8a7b-%012x", number);
    return text;
}

std::string StandinFixture::encodeForm(const Fields& fields)
{
    static const char* digits = "0123456789ABCDEF";
    auto escape = [](const std::string& text) {
        std::string out;
        for (unsigned char c : text) {
            if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~') {
                out.push_back(static_cast<char>(c));
            } else {
                out += '%';
                out += digits[c >> 4];
                out += digits[c & 15];
            }
        }
        return out;
    };
    std::string body;
    for (const auto& [key, value] : fields) {
        if (!body.empty())
            body += '&';
        body += escape(key) + '=' + escape(value);
    }
    return body;
}

StandinFixture::Fields StandinFixture::signedFields(Fields fields, const std::string& uuid)
{
    fields["uuid"] = uuid;
    fields["v"] = "1.0.0";
    fields["t"] = "20160105080000";
    fields["c"] = "apple";
    fields["h"] = standin::RequestFrame::md5Hex(uuid + "1.0.0" + "20160105080000");
    return fields;
}

StandinFixture::Answer StandinFixture::postBody(const std::string& path, const std::string& body)
{
    Answer answer;
    auto result = m_client->Post(path.c_str(), body, "application/x-www-form-urlencoded");
    if (!result)
        return answer;
    answer.status = result->status;
    answer.body = nlohmann::json::parse(result->body, nullptr, false);
    return answer;
}

StandinFixture::Answer StandinFixture::post(const std::string& action, const Fields& fields, const std::string& uuid)
{
    return postBody("/app188/" + action + ".kvel", encodeForm(signedFields(fields, uuid)));
}

std::string StandinFixture::smsCode(const std::string& phone)
{
    EXPECT_EQ(postBody("/standin/sms/send", "phone=" + phone).status, 200);
    auto result = m_client->Get(("/standin/sms?phone=" + phone).c_str());
    if (!result || result->status != 200)
        return {};
    return nlohmann::json::parse(result->body).value("code", "");
}

void StandinFixture::signUp(const std::string& phone, const std::string& password, const std::string& uuid)
{
    std::string code = smsCode(phone);
    ASSERT_EQ(post("register", { { "account", phone }, { "password", password }, { "code", code + "_ios" } }, uuid).result(), 10000);
    ASSERT_EQ(post("login", { { "account", phone }, { "password", password } }, uuid).result(), 10000);
}
