#include "tests/support/StandinClient.h"

#include "platform/foundation/Crypto.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace testing_support {

StandinClient::StandinClient(int port)
    : m_http("127.0.0.1", port)
{
}

std::string StandinClient::device(int number)
{
    char text[40];
    // The number fills only the last group, as 12 zero-padded hex digits. For example, 26 ends the
    // identifier in "00000000001a".
    std::snprintf(text, sizeof text, "6f1c2a3b-4d5e-4f60-8a7b-%012x", number);
    return text;
}

std::string StandinClient::encodeForm(const Fields& fields)
{
    static const char* digits = "0123456789ABCDEF";
    auto escape = [](const std::string& text) {
        std::string out;
        for (unsigned char c : text) {
            // Unreserved characters pass through, and every other byte becomes %XX in upper-case
            // hex. A space becomes "%20", not "+", so "a b&" gives "a%20b%26".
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
    // A std::map yields keys in sorted order, so the same fields always give the same body.
    for (const auto& [key, value] : fields) {
        if (!body.empty())
            body += '&';
        body += escape(key) + '=' + escape(value);
    }
    return body;
}

StandinClient::Fields StandinClient::signedFields(Fields fields, const std::string& uuid)
{
    // Any uuid, v, t, c or h the caller passed is overwritten. h is the upper-case MD5 hex of the
    // uuid followed by the v and t values set here.
    fields["uuid"] = uuid;
    fields["v"] = "1.0.0";
    fields["t"] = "20160105080000";
    fields["c"] = "apple";
    fields["h"] = platform::Crypto::md5HexUpper(uuid + "1.0.0" + "20160105080000");
    return fields;
}

StandinClient::Answer StandinClient::postBody(const std::string& path, const std::string& body)
{
    Answer answer;
    auto result = m_http.Post(path.c_str(), body, "application/x-www-form-urlencoded");
    // A transport failure leaves status 0 and a null body, so result() gives -1.
    if (!result)
        return answer;
    answer.status = result->status;
    // Exceptions are off for this parse: a non-JSON body becomes a discarded value, which is not
    // an object, so result() gives -1.
    answer.body = nlohmann::json::parse(result->body, nullptr, false);
    return answer;
}

StandinClient::Answer StandinClient::post(const std::string& action, const Fields& fields, const std::string& uuid)
{
    return postBody("/app188/" + action + ".kvel", encodeForm(signedFields(fields, uuid)));
}

std::string StandinClient::smsCode(const std::string& phone)
{
    EXPECT_EQ(postBody("/standin/sms/send", "phone=" + phone).status, 200);
    auto result = m_http.Get(("/standin/sms?phone=" + phone).c_str());
    if (!result || result->status != 200)
        return {};
    // Unlike postBody, this parse throws on a body that is not JSON. A missing "code" gives an
    // empty string.
    return nlohmann::json::parse(result->body).value("code", "");
}

bool StandinClient::verifySmsCode(const std::string& phone)
{
    std::string code = smsCode(phone);
    // With no code, the verify request is never sent.
    return !code.empty() && postBody("/standin/sms/verify", "phone=" + phone + "&code=" + code).result() == 1;
}

}
