#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/TempHome.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <latch>
#include <thread>

using namespace platform;

namespace {

// The console's lines while it lives.
class ConsoleLines {
public:
    ConsoleLines() { Log::setSink([this](const std::string& line) { m_lines.push_back(line); }); }
    ~ConsoleLines() { Log::setSink(nullptr); }
    // Lines about saving this file.
    std::vector<std::string> about(const std::string& path) const
    {
        std::vector<std::string> found;
        for (const auto& line : m_lines)
            if (line.rfind("tallowick: cannot save " + path + " (", 0) == 0
                || line.rfind("tallowick: saved " + path + " but ", 0) == 0)
                found.push_back(line);
        return found;
    }

private:
    std::vector<std::string> m_lines;
};

std::string contents(const std::string& path)
{
    return AtomicFile::read(path).value_or("<none>");
}

// Files the saves left beside their targets.
std::vector<std::string> leftovers(const std::string& folder)
{
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().filename().string().find(".tmp-") != std::string::npos)
            found.push_back(entry.path().filename().string());
    return found;
}

// The kernel's limit on the size of a file this process writes, while it lives: a write
// past it fails with EFBIG (the signal it would also send is ignored meanwhile).
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_before);
        m_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_before;
        limited.rlim_cur = bytes;
        m_set = setrlimit(RLIMIT_FSIZE, &limited) == 0;
    }
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, m_handler);
    }
    bool isSet() const { return m_set; }

private:
    rlimit m_before {};
    void (*m_handler)(int) { nullptr };
    bool m_set { false };
};

}

// A save that fails keeps the file as it was, leaves nothing beside it, and says on the
// console which file and why: once per file and cause, however often the app saves,
// and again when the fault comes back after the file was saved.
TEST(SaveFailure, SaysOncePerFileAndCauseAndKeepsTheFile)
{
    testing_support::TempHome home;
    const std::string folder = home.home() + "/Documents";
    std::filesystem::create_directories(folder);
    const std::string big(256 * 1024, 'x');

    struct Fault {
        const char* name;
        const char* says;
        // Brings the fault on for the files; it lasts as long as what it answers.
        std::function<std::unique_ptr<FileSizeLimit>(const std::vector<std::string>& paths)> make;
        std::function<void(const std::string& path)> clear;
    };
    const Fault faults[] = {
        { "the file size limit", "(writing): File too large; the file keeps what it held before",
            [](const std::vector<std::string>&) { return std::make_unique<FileSizeLimit>(64 * 1024); },
            [](const std::string&) { } },
        { "a folder where the file should be", "(putting it in place): Is a directory; the file keeps what it held before",
            [](const std::vector<std::string>& paths) {
                for (const auto& path : paths) {
                    std::filesystem::remove(path);
                    std::filesystem::create_directories(path + "/inside");
                }
                return std::unique_ptr<FileSizeLimit>();
            },
            [](const std::string& path) { std::filesystem::remove_all(path); } },
    };
    for (const auto& fault : faults) {
        SCOPED_TRACE(fault.name);
        const std::string first = folder + "/Login";
        const std::string second = folder + "/defaults.json";
        ASSERT_TRUE(AtomicFile::write(first, "old login"));
        ASSERT_TRUE(AtomicFile::write(second, "old defaults"));
        ConsoleLines console;
        {
            auto limit = fault.make({ first, second });
            if (limit) {
                ASSERT_TRUE(limit->isSet()) << std::strerror(errno);
            }
            for (int save = 0; save < 3; ++save) {
                EXPECT_FALSE(AtomicFile::write(first, big));
                EXPECT_FALSE(AtomicFile::write(second, big));
            }
        }
        for (const auto& path : { first, second }) {
            auto lines = console.about(path);
            ASSERT_EQ(lines.size(), 1u) << path;
            EXPECT_EQ(lines[0], "tallowick: cannot save " + path + " " + fault.says);
        }
        if (std::string(fault.name) == "the file size limit") {
            EXPECT_EQ(contents(first), "old login") << "the file stays whole";
            EXPECT_EQ(contents(second), "old defaults");
        }
        EXPECT_TRUE(leftovers(folder).empty());

        // Cleared, the save goes through; the same fault later is told again.
        fault.clear(first);
        fault.clear(second);
        ASSERT_TRUE(AtomicFile::write(first, "new login"));
        EXPECT_EQ(contents(first), "new login");
        {
            auto limit = fault.make({ first });
            EXPECT_FALSE(AtomicFile::write(first, big));
        }
        EXPECT_EQ(console.about(first).size(), 2u);
        fault.clear(first);
        std::filesystem::remove_all(first);
        std::filesystem::remove_all(second);
    }
}

// The home on a small file system that fills up, as a phone's storage does: the app's
// saves fail with the disk's own error, the file keeps what it held, and the console
// says so once; a second cause on the same file is told as well.
TEST(SaveFailure, AFullDiskKeepsTheUserDefaultsAsTheyWere)
{
    testing_support::TempHome home;
    // A mount namespace of this thread's own: the small file system is seen here only
    // and goes with the process.
    if (unshare(CLONE_NEWNS) != 0 || mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        GTEST_SKIP() << "cannot mount a file system of the test's own here: " << std::strerror(errno);
    const std::string disk = home.home();
    std::filesystem::create_directories(disk);
    if (mount("tallowick-full", disk.c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a small tmpfs: " << std::strerror(errno);
    struct Unmount {
        std::string at;
        ~Unmount() { umount2(at.c_str(), MNT_DETACH); }
    } unmount { disk };

    auto& defaults = UserDefaults::standard();
    defaults.setObject("isGuided", Value("YES"));
    ASSERT_TRUE(defaults.synchronize());
    const std::string path = defaults.filePath();
    const std::string before = contents(path);

    // Everything else the disk holds.
    {
        std::ofstream filler(disk + "/filler", std::ios::binary);
        const std::string block(4096, 'f');
        while (filler.write(block.data(), block.size()) && filler.flush()) { }
    }
    ConsoleLines console;
    defaults.setObject("isLogined", Value("YES"));
    defaults.setObject("phoneNumber", Value(std::string(8192, '1')));
    EXPECT_FALSE(defaults.synchronize());
    EXPECT_FALSE(defaults.synchronize());
    auto lines = console.about(path);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("No space left on device"), std::string::npos) << lines[0];
    EXPECT_EQ(contents(path), before);
    EXPECT_TRUE(leftovers(std::filesystem::path(path).parent_path()).empty());
    UserDefaults::resetStandard();
    EXPECT_EQ(UserDefaults::standard().objectForKey("isGuided"), Value("YES"));
    EXPECT_FALSE(UserDefaults::standard().objectForKey("isLogined"));

    // Room again, but a limit on file sizes: another cause, told too.
    std::filesystem::remove(disk + "/filler");
    auto& again = UserDefaults::standard();
    again.setObject("phoneNumber", Value(std::string(8192, '1')));
    {
        FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.isSet());
        EXPECT_FALSE(again.synchronize());
    }
    lines = console.about(path);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NE(lines[1].find("File too large"), std::string::npos) << lines[1];
    EXPECT_TRUE(again.synchronize());
}

// A folder that cannot be flushed after the rename: the save stands, for the file holds
// the new content, and the console says that a power cut may undo it, once per file
// and cause even though every such save succeeds. A file system that does not flush
// folders (EINVAL) is no fault.
TEST(SaveFailure, AFolderThatCannotBeFlushedKeepsTheSaveAndSaysSoOnce)
{
    testing_support::TempHome home;
    const std::string folder = home.home() + "/Documents";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/Login";
    const std::string flushLine = "tallowick: saved " + path
        + " but cannot flush its folder to disk: Input/output error; a power cut may bring back what it held before";
    const std::string sizeLine = "tallowick: cannot save " + path
        + " (writing): File too large; the file keeps what it held before";
    auto saveTooBig = [&] {
        FileSizeLimit limit(64 * 1024);
        ASSERT_TRUE(limit.isSet()) << std::strerror(errno);
        EXPECT_FALSE(AtomicFile::write(path, std::string(256 * 1024, 'x')));
    };
    ConsoleLines console;

    AtomicFile::failNextFolderFlush(EINVAL);
    EXPECT_TRUE(AtomicFile::write(path, "first"));
    EXPECT_TRUE(console.about(path).empty());

    for (int save = 0; save < 3; ++save) {
        AtomicFile::failNextFolderFlush(EIO);
        EXPECT_TRUE(AtomicFile::write(path, "login " + std::to_string(save)));
        EXPECT_EQ(contents(path), "login " + std::to_string(save));
    }
    EXPECT_EQ(console.about(path), std::vector<std::string> { flushLine });

    // Between saves whose folder still cannot be flushed, another fault is told each
    // time it comes back: the file was saved in between.
    saveTooBig();
    AtomicFile::failNextFolderFlush(EIO);
    EXPECT_TRUE(AtomicFile::write(path, "again"));
    saveTooBig();
    EXPECT_EQ(console.about(path), (std::vector<std::string> { flushLine, sizeLine, sizeLine }));
    EXPECT_EQ(contents(path), "again");

    // Once the folder is flushed, its fault coming back is told again.
    EXPECT_TRUE(AtomicFile::write(path, "flushed"));
    AtomicFile::failNextFolderFlush(EIO);
    EXPECT_TRUE(AtomicFile::write(path, "unflushed"));
    EXPECT_EQ(console.about(path).size(), 4u);
    EXPECT_EQ(console.about(path).back(), flushLine);
    EXPECT_TRUE(leftovers(folder).empty());
}

// Two threads save one file at once, round after round, both starting together: each
// save goes through, the file then holds one of the two contents whole, and nothing is
// left beside it. Writers sharing a temporary file would mix their bytes.
TEST(AtomicSave, TwoWritersOfOneFileLeaveOneWholeAndNothingBeside)
{
    testing_support::TempHome home;
    const std::string folder = home.home() + "/Documents";
    std::filesystem::create_directories(folder);
    const std::string path = folder + "/Login";
    // Of different lengths and bytes, so that any mix of the two shows.
    const std::string saves[] = { std::string(200000, 'a'), std::string(100000, 'b') };
    constexpr int rounds = 100;
    int mixed = 0;
    int refused = 0;
    int leftBehind = 0;
    for (int round = 0; round < rounds; ++round) {
        std::latch start(2);
        bool saved[2] = {};
        {
            std::jthread writers[2];
            for (int writer = 0; writer < 2; ++writer)
                writers[writer] = std::jthread([&, writer] {
                    start.arrive_and_wait();
                    saved[writer] = AtomicFile::write(path, saves[writer]);
                });
        }
        const std::string now = contents(path);
        mixed += now != saves[0] && now != saves[1];
        refused += !saved[0] || !saved[1];
        leftBehind += !leftovers(folder).empty();
    }
    EXPECT_EQ(mixed, 0) << "rounds of " << rounds << " that left neither save whole";
    EXPECT_EQ(refused, 0) << "rounds of " << rounds << " with a save that failed";
    EXPECT_EQ(leftBehind, 0) << "rounds of " << rounds << " that left a temporary file";
}

// The user's data is the user's alone under the usual umask (022): a save makes its file
// 0600 whatever mode the file it replaced had (an older version's 0644 goes, a chmod
// 600 by hand stays), and the folders it makes 0700.
TEST(AtomicSave, FilesAre0600AndTheFoldersMade0700)
{
    testing_support::TempHome home;
    const mode_t umaskBefore = ::umask(022);
    const std::string path = home.home() + "/Documents/JsonModel/Login";
    auto modeOf = [](const std::string& file) {
        struct stat st {};
        return ::stat(file.c_str(), &st) == 0 ? st.st_mode & 07777 : 0u;
    };
    ASSERT_TRUE(AtomicFile::write(path, "first"));
    EXPECT_EQ(modeOf(home.home() + "/Documents"), 0700u);
    EXPECT_EQ(modeOf(home.home() + "/Documents/JsonModel"), 0700u);
    for (mode_t before : { 0600u, 0644u, 0666u }) {
        SCOPED_TRACE(before);
        ASSERT_EQ(::chmod(path.c_str(), before), 0);
        ASSERT_TRUE(AtomicFile::write(path, "again"));
        EXPECT_EQ(modeOf(path), 0600u);
    }
    ::umask(umaskBefore);
}
