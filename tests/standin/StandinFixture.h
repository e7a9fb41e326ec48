#pragma once

#include "tests/support/StandinClient.h"
#include "tools/standin-server/standin/StandinServer.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

// A stand-in server on a free loopback port with a data folder of its own,
// and a client that signs requests the way the app does.
class StandinFixture : public ::testing::Test {
protected:
    using StandinClient = testing_support::StandinClient;
    using Answer = StandinClient::Answer;
    using Fields = StandinClient::Fields;

    void SetUp() override;
    void TearDown() override;

    // The fixture's options: a free port, the test's data folder, quick hashing, and its
    // lines kept for loggedLine() instead of printed.
    standin::ServerOptions testOptions();
    // Stops the running server and starts one with these options, on the same data.
    void restartWith(const standin::ServerOptions& options);
    // The first line the server logged that holds the text; empty when none does.
    std::string loggedLine(const std::string& text);

    // A device identifier of the app's form, one per number.
    static std::string device(int number) { return StandinClient::device(number); }
    static std::string encodeForm(const Fields& fields) { return StandinClient::encodeForm(fields); }
    static Fields signedFields(Fields fields, const std::string& uuid) { return StandinClient::signedFields(std::move(fields), uuid); }

    Answer post(const std::string& action, const Fields& fields, const std::string& uuid) { return m_client->post(action, fields, uuid); }
    Answer postBody(const std::string& path, const std::string& body) { return m_client->postBody(path, body); }
    // Sends an SMS code to the number and reads it back, as the app's SMS stand-in would.
    std::string smsCode(const std::string& phone) { return m_client->smsCode(phone); }
    // Registers and logs in; the account's device is `uuid`.
    void signUp(const std::string& phone, const std::string& password, const std::string& uuid);

    std::filesystem::path m_dataDir;
    std::unique_ptr<standin::StandinServer> m_server;
    std::unique_ptr<StandinClient> m_client;

private:
    std::mutex m_logMutex;
    std::vector<std::string> m_log;
};
