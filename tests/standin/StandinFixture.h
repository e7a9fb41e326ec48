#pragma once

#include "tools/standin-server/standin/StandinServer.h"

#include <gtest/gtest.h>
#include <httplib.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <map>
#include <memory>
#include <string>

// A stand-in server on a free loopback port with a data folder of its own,
// and a client that signs requests the way the app does.
class StandinFixture : public ::testing::Test {
protected:
    struct Answer {
        int status { 0 };
        nlohmann::json body;
        int result() const { return body.is_object() ? body.value("result", -1) : -1; }
    };

    using Fields = std::map<std::string, std::string>;

    void SetUp() override;
    void TearDown() override;

    // A device identifier of the app's form, one per number.
    static std::string device(int number);
    static std::string encodeForm(const Fields& fields);
    static Fields signedFields(Fields fields, const std::string& uuid);

    Answer post(const std::string& action, const Fields& fields, const std::string& uuid);
    Answer postBody(const std::string& path, const std::string& body);
    // Sends an SMS code to the number and reads it back, as the app's SMS stand-in would.
    std::string smsCode(const std::string& phone);
    // Registers and logs in; the account's device is `uuid`.
    void signUp(const std::string& phone, const std::string& password, const std::string& uuid);

    std::filesystem::path m_dataDir;
    std::unique_ptr<standin::StandinServer> m_server;
    std::unique_ptr<httplib::Client> m_client;
};
