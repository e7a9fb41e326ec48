#pragma once

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <map>
#include <string>

namespace testing_support {

// A client of a stand-in server on loopback that signs its requests as the app does,
// for any device identifier: a test's direct look at the protocol, or another phone of
// the same account beside the app under test. It also plays the SMS service's side.
class StandinClient {
public:
    struct Answer {
        int status { 0 };
        nlohmann::json body;
        int result() const { return body.is_object() ? body.value("result", -1) : -1; }
    };

    using Fields = std::map<std::string, std::string>;

    explicit StandinClient(int port);

    // A device identifier of the app's form, one per number.
    static std::string device(int number);
    static std::string encodeForm(const Fields& fields);
    static Fields signedFields(Fields fields, const std::string& uuid);

    Answer post(const std::string& action, const Fields& fields, const std::string& uuid);
    Answer postBody(const std::string& path, const std::string& body);
    // Sends an SMS code to the number and reads it back, as the app's SMS stand-in would.
    std::string smsCode(const std::string& phone);
    // Checks the number's live code as the reset screen does, which lets one password
    // change through; true when the stand-in took it.
    bool verifySmsCode(const std::string& phone);

private:
    httplib::Client m_http;
};

}
