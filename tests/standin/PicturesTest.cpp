#include "tests/standin/StandinFixture.h"

#include "tools/standin-server/standin/BaseAddress.h"

#include <sys/stat.h>

#include <fstream>
#include <map>
#include <set>

using StandinPictures = StandinFixture;

namespace {

using nlohmann::json;

constexpr const char* picturePath = "/standin/img/";

// Every text anywhere in the value that holds the path.
void collectAddresses(const json& value, const std::string& path, std::set<std::string>& into)
{
    if (value.is_string()) {
        const auto& text = value.get_ref<const std::string&>();
        if (text.find(path) != std::string::npos)
            into.insert(text);
    } else if (value.is_structured()) {
        for (const auto& child : value)
            collectAddresses(child, path, into);
    }
}

// The sample data's JSON files by name, as the stand-in reads them.
std::map<std::string, json> sampleFiles()
{
    std::map<std::string, json> files;
    for (const auto& entry : std::filesystem::directory_iterator(standin::ServerOptions().seedDir)) {
        if (entry.path().extension() != ".json")
            continue;
        std::ifstream in(entry.path());
        files[entry.path().filename().string()] = json::parse(in);
    }
    return files;
}

// Width and height from a PNG's header; {0, 0} when the bytes are no PNG.
std::pair<int, int> pngSize(const std::string& bytes)
{
    static const std::string signature = "\x89PNG\r\n\x1a\n";
    if (bytes.size() < 24 || bytes.compare(0, 8, signature) != 0)
        return { 0, 0 };
    auto be32 = [&](std::size_t at) {
        return (static_cast<unsigned char>(bytes[at]) << 24) | (static_cast<unsigned char>(bytes[at + 1]) << 16) | (static_cast<unsigned char>(bytes[at + 2]) << 8) | static_cast<unsigned char>(bytes[at + 3]);
    };
    return { be32(16), be32(20) };
}

}

// The share tab, the banners, the payout goods and the app details show the pictures
// the sample data names: the stand-in serves each of them, at the port it runs on.
TEST_F(StandinPictures, EveryPictureTheRepliesNameIsServedOnTheServersOwnPort)
{
    const std::string phone = "13600000010";
    signUp(phone, "secret12", device(1));
    const std::string base = m_server->baseAddress();
    ASSERT_EQ(base, "http://127.0.0.1:" + std::to_string(m_server->port()));

    std::set<std::string> fromReplies;
    static const struct {
        const char* action;
        Fields fields;
    } actions[] = {
        { "getConfig", {} },
        { "hotAppads", {} },
        { "appadForSingle", { { "appId", "101" } } },
        { "appadForSingle", { { "appId", "102" } } },
        { "appads", { { "index", "0" } } },
        { "wxinShareAdList", { { "index", "0" } } },
        { "iosAdList", {} },
        { "lijinDuihuanItems", {} },
        { "getDuiHuanItemInfoDetail", { { "itemId", "1" } } },
        { "lijinDuiHuan", { { "itemId", "3" }, { "count", "1" }, { "aliName", "张三" }, { "aliAccount", "zs@example.com" } } },
        { "myDuiHuanJiLu", {} },
    };
    for (const auto& call : actions) {
        Fields fields = call.fields;
        fields["account"] = phone;
        Answer answer = post(call.action, fields, device(1));
        ASSERT_EQ(answer.result(), 10000) << call.action;
        collectAddresses(answer.body, picturePath, fromReplies);
    }

    // Every picture address anywhere in the sample files, as a reply would name it.
    std::set<std::string> fromSeed;
    for (auto& [name, seed] : sampleFiles()) {
        standin::rebaseSampleAddresses(seed, base);
        std::set<std::string> found;
        collectAddresses(seed, picturePath, found);
        // The mall's pages name their pictures by path on the stand-in's own site.
        for (const auto& address : found)
            fromSeed.insert(address.starts_with("/") ? base + address : address);
    }
    ASSERT_GE(fromSeed.size(), 20u);
    for (const auto& address : fromReplies)
        EXPECT_TRUE(fromSeed.count(address)) << address << " is named by a reply but is not a sample address on this port";

    httplib::Client http("127.0.0.1", m_server->port());
    for (const auto& address : fromSeed) {
        SCOPED_TRACE(address);
        ASSERT_EQ(address.rfind(base + picturePath, 0), 0u);
        auto got = http.Get(address.substr(base.size()));
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, 200);
        EXPECT_EQ(got->get_header_value("Content-Type"), "image/png");
        auto [width, height] = pngSize(got->body);
        EXPECT_GE(width, 40);
        EXPECT_GE(height, 40);
    }

    // Only the pictures' own folder is served.
    for (const char* path : { "/standin/img/missing.png", "/standin/img/..%2Fitems.json", "/standin/img/../items.json" }) {
        auto got = http.Get(path);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, 404) << path;
    }
}

// In a copy of the sample folders, links that lead out of a folder, and whatever is not a
// regular file, serve nothing; a link that stays inside is followed. Each refusal is
// logged with its reason.
TEST_F(StandinPictures, OnlyRegularFilesInsideTheFoldersAreServed)
{
    namespace fs = std::filesystem;
    fs::path seed = m_dataDir / "seed";
    fs::copy(standin::ServerOptions().seedDir, seed, fs::copy_options::recursive);
    fs::path secret = m_dataDir / "secret.png";
    std::ofstream(secret) << "not for clients";
    fs::create_symlink(secret, seed / "img" / "escape.png");
    fs::create_symlink("/etc/passwd", seed / "web" / "passwd.html");
    fs::create_symlink("../items.json", seed / "img" / "up.png");
    fs::create_symlink(seed / "img" / "gone.png", seed / "img" / "dangling.png");
    fs::create_symlink("ad301.png", seed / "img" / "alias.png");
    fs::create_directory(seed / "img" / "folder.png");
    ASSERT_EQ(mkfifo((seed / "img" / "pipe.png").c_str(), 0600), 0);
    standin::ServerOptions options = testOptions();
    options.seedDir = seed;
    restartWith(options);

    const std::string longName(5000, 'a');
    const struct {
        std::string path;
        int status;
        const char* logged;
    } cases[] = {
        { "/standin/img/escape.png", 404, "img/escape.png: its real path lies outside the folder" },
        { "/standin/web/passwd.html", 404, "web/passwd.html: its real path lies outside the folder" },
        { "/standin/img/up.png", 404, "img/up.png: its real path lies outside the folder" },
        { "/standin/img/dangling.png", 404, "img/dangling.png: no such file" },
        { "/standin/img/folder.png", 404, "img/folder.png: not a regular file" },
        { "/standin/img/pipe.png", 404, "img/pipe.png: not a regular file" },
        { "/standin/img/alias.png", 200, nullptr },
        // The name is cut in the log and the reply as any text from a request is.
        { "/standin/img/" + longName + ".png", 404, "img/aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa...: File name too long" },
    };
    httplib::Client http("127.0.0.1", m_server->port());
    for (const auto& test : cases) {
        SCOPED_TRACE(test.path.substr(0, 64));
        auto got = http.Get(test.path);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, test.status);
        EXPECT_EQ(got->body.find("not for clients"), std::string::npos);
        EXPECT_EQ(got->body.find("root:"), std::string::npos);
        EXPECT_EQ(got->body.find(longName.substr(0, 100)), std::string::npos);
        if (test.logged) {
            std::string shownPath = test.path.size() > 64 ? test.path.substr(0, 64) + "..." : test.path;
            EXPECT_NE(loggedLine("refused GET " + shownPath + " from 127.0.0.1: 404 " + test.logged), "");
        }
    }
    EXPECT_EQ(loggedLine(longName.substr(0, 100)), "");
}

TEST(StandinBaseAddress, SampleAddressesMoveToThePortInUse)
{
    EXPECT_EQ(standin::baseAddress("127.0.0.1", 9100), "http://127.0.0.1:9100");
    EXPECT_EQ(standin::baseAddress("0.0.0.0", 9100), "http://127.0.0.1:9100");

    nlohmann::json reply = {
        { "picUrl", "http://127.0.0.1:8818/standin/img/app101-banner.png" },
        { "list", { "http://127.0.0.1:8818/standin/web/a.html?x=1", "http://127.0.0.1:8818" } },
        { "other", "http://127.0.0.1:88181/standin/img/a.png" },
        { "elsewhere", "http://mall.example/http://127.0.0.1:8818/" },
        { "amount", 10 },
    };
    standin::rebaseSampleAddresses(reply, "http://127.0.0.1:9100");
    EXPECT_EQ(reply["picUrl"], "http://127.0.0.1:9100/standin/img/app101-banner.png");
    EXPECT_EQ(reply["list"][0], "http://127.0.0.1:9100/standin/web/a.html?x=1");
    EXPECT_EQ(reply["list"][1], "http://127.0.0.1:9100");
    EXPECT_EQ(reply["other"], "http://127.0.0.1:88181/standin/img/a.png");
    EXPECT_EQ(reply["elsewhere"], "http://mall.example/http://127.0.0.1:8818/");
    EXPECT_EQ(reply["amount"], 10);
}

// The ad page, the activity pages, the share previews and the invitation link open the
// pages the sample data names, served like the pictures from their own folder only.
TEST_F(StandinPictures, EveryPageTheSampleDataNamesIsServed)
{
    const std::string pagePath = "/standin/web/";
    std::set<std::string> paths;
    for (const auto& [name, seed] : sampleFiles()) {
        std::set<std::string> found;
        collectAddresses(seed, pagePath, found);
        for (const auto& address : found)
            paths.insert(address.substr(address.find(pagePath), address.find('?') - address.find(pagePath)));
        if (name == "config.json")
            paths.insert(pagePath + seed.at("shareUrl").get<std::string>());
    }
    ASSERT_GE(paths.size(), 6u);

    httplib::Client http("127.0.0.1", m_server->port());
    for (const auto& path : paths) {
        SCOPED_TRACE(path);
        auto got = http.Get(path);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, 200);
        EXPECT_EQ(got->get_header_value("Content-Type"), "text/html; charset=utf-8");
        EXPECT_NE(got->body.find("<h1>"), std::string::npos);
    }
    for (const char* path : { "/standin/web/missing.html", "/standin/web/..%2Fconfig.json", "/standin/web/../config.json", "/standin/web/ad301.png" }) {
        auto got = http.Get(path);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->status, 404) << path;
    }
}
