#pragma once

#include "tools/standin-server/standin/ServerOptions.h"

#include <cstddef>
#include <filesystem>
#include <string>

// What the tests of the stand-in's start share.
namespace standin_runs {

// A server of the test's own on `dataDir`: the port given (any free one for 0), quick
// hashing, no line per request and its lines dropped.
standin::ServerOptions optionsIn(const std::filesystem::path& dataDir, int port = 0);

// The sample data a new account sees on the server at `port`: the payout items and the
// messages to everybody. The account is registered for `phone` on a device of its own.
struct SampleData {
    size_t items { 0 };
    size_t messages { 0 };
};
SampleData sampleDataSeen(int port, const std::string& phone, int device);

// What the sample data folder holds, as a store filled from it holds it.
SampleData sampleDataOnFile();

// Runs SQL on the stand-in's database file in `dataDir` from outside, as another program would.
void alterStore(const std::filesystem::path& dataDir, const std::string& sql);

// The path of the stand-in command that the tests run as a process of its own.
std::string standinBinary();

}
