#include "tools/standin-server/standin/StandinServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

standin::ServerOptions optionsIn(const std::filesystem::path& dataDir, int port)
{
    standin::ServerOptions options;
    options.port = port;
    options.dataDir = dataDir;
    options.passwordIterations = 1000;
    options.logRequests = false;
    return options;
}

}

// A second server on a port in use would otherwise take some of the first one's
// requests, each with its own accounts.
TEST(StandinStartup, ATakenPortFailsToStart)
{
    std::string pattern = (std::filesystem::temp_directory_path() / "standin-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    std::filesystem::path root = pattern;

    standin::StandinServer first(optionsIn(root / "first", 0));
    ASSERT_TRUE(first.start());
    standin::StandinServer second(optionsIn(root / "second", first.port()));
    EXPECT_FALSE(second.start());
    EXPECT_FALSE(std::filesystem::exists(root / "second")) << "a server that cannot listen leaves no data folder";

    // Stopping the first frees the port at once for a server started again.
    int port = first.port();
    first.stop();
    standin::StandinServer again(optionsIn(root / "second", port));
    EXPECT_TRUE(again.start());
    again.stop();

    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
}
