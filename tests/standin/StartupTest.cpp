#include "tests/standin/StandinRuns.h"
#include "tools/standin-server/standin/StandinServer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

using standin_runs::optionsIn;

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
    EXPECT_EQ(second.startProblem(), "cannot listen on 127.0.0.1:" + std::to_string(first.port()));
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

// A data file that does not read stops the start with a message naming it, whatever is
// wrong with it: however deep its values nest, the stand-in neither crashes nor keeps it.
TEST(StandinStartup, ASeedFileThatDoesNotReadStopsTheStart)
{
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "standin-test-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    fs::path root = pattern;
    auto nested = [](const std::string& open, const std::string& inner, const std::string& close, int levels) {
        std::string text;
        text.reserve((open.size() + close.size()) * static_cast<size_t>(levels) + inner.size());
        for (int i = 0; i < levels; ++i)
            text += open;
        text += inner;
        for (int i = 0; i < levels; ++i)
            text += close;
        return text;
    };

    const struct {
        const char* name;
        const char* file;
        std::string text;
        const char* message;
    } cases[] = {
        { "an object nested 100 000 levels", "config.json", nested("{\"a\":", "1", "}", 100000), "config.json is nested deeper than 64 levels" },
        { "an array nested 100 000 levels", "messages.json", nested("[", "", "]", 100000), "messages.json is nested deeper than 64 levels" },
        { "65 levels: one too deep inside a sound list", "items.json", "[{\"id\":1,\"price\":1,\"more\":" + nested("[", "", "]", 63) + "}]",
            "items.json is nested deeper than 64 levels" },
        { "not JSON", "mall.json", "{\"goods\":", "mall.json is not the expected JSON" },
    };
    // Options for a copy of the sample data with one file's text replaced.
    auto seededWith = [&](const char* file, const std::string& text) {
        fs::path seed = root / "seed";
        fs::remove_all(seed);
        fs::copy(standin::ServerOptions().seedDir, seed, fs::copy_options::recursive);
        std::ofstream(seed / file, std::ios::trunc) << text;
        standin::ServerOptions options = optionsIn(root / "data", 0);
        options.seedDir = seed;
        return options;
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.name);
        standin::StandinServer server(seededWith(test.file, test.text));
        EXPECT_FALSE(server.start());
        EXPECT_NE(server.startProblem().find(test.message), std::string::npos) << server.startProblem();
    }
    // Nested as deep as allowed, 64 levels with the list and its item, the same list reads.
    standin::StandinServer server(seededWith("items.json", "[{\"id\":1,\"price\":1,\"more\":" + nested("[", "", "]", 62) + "}]"));
    EXPECT_TRUE(server.start());
    server.stop();

    std::error_code ignored;
    fs::remove_all(root, ignored);
}
