#include "tests/support/ChildProcess.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TempHome.h"

#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>

using namespace testing_support;

namespace {

constexpr const char* missingFaceLine = "no installed font covers Chinese";

// The files of an installed family, as the machine's own configuration lists them.
std::set<std::string> installedFiles(const std::string& family)
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcObjectSet* objects = FcObjectSetBuild(FC_FILE, nullptr);
    FcFontSet* fonts = FcFontList(nullptr, pattern, objects);
    std::set<std::string> files;
    for (int i = 0; fonts && i < fonts->nfont; ++i) {
        FcChar8* file = nullptr;
        if (FcPatternGetString(fonts->fonts[i], FC_FILE, 0, &file) == FcResultMatch)
            files.insert(reinterpret_cast<const char*>(file));
    }
    if (fonts)
        FcFontSetDestroy(fonts);
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    return files;
}

// A machine with only the chosen fonts: a fontconfig configuration of the test's own,
// with the machine's rules but one font folder, which holds links to the installed files
// of the given families. `leftOut` names a family to leave out of a file that holds it
// beside a chosen one. Fontconfig reads its configuration once per process, so the
// configuration is tried in child processes.
class ChosenFonts {
public:
    ChosenFonts(const TempHome& home, const std::vector<std::string>& families, const std::string& leftOut = {})
        : m_home(home)
    {
        std::filesystem::create_directories(home.root() + "/fonts");
        int link = 0;
        for (const auto& family : families) {
            auto files = installedFiles(family);
            if (files.empty())
                ADD_FAILURE() << "\"" << family << "\" is not installed; scripts/deps.sh installs its package";
            for (const auto& file : files)
                std::filesystem::create_symlink(file, home.root() + "/fonts/" + std::to_string(link++) + "-" + std::filesystem::path(file).filename().string());
        }
        std::ofstream(home.root() + "/fonts.conf")
            << "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"urn:fontconfig:fonts.dtd\">\n<fontconfig>\n"
            << "  <dir>" << home.root() << "/fonts</dir>\n"
            << "  <cachedir>" << home.root() << "/font-cache</cachedir>\n"
            << "  <include ignore_missing=\"yes\">/etc/fonts/conf.d</include>\n"
            << (leftOut.empty() ? "" : "  <selectfont><rejectfont><pattern><patelt name=\"family\"><string>" + leftOut + "</string></patelt></pattern></rejectfont></selectfont>\n")
            << "</fontconfig>\n";
    }

    // The home's, and the configuration; the user's own font folders and caches (which
    // the machine's rules name under HOME and XDG_*) are the test's empty ones.
    std::vector<std::string> environment() const
    {
        auto environment = m_home.childEnvironment();
        environment.push_back("FONTCONFIG_FILE=" + m_home.root() + "/fonts.conf");
        environment.push_back("HOME=" + m_home.root());
        environment.push_back("XDG_CACHE_HOME=" + m_home.root() + "/cache");
        return environment;
    }

    // What the probe says of the app's text: its "name: value" lines.
    std::map<std::string, std::string> probe() const
    {
        auto finished = ChildProcess::run({ TALLOWICK_FONT_PROBE }, environment());
        EXPECT_EQ(finished.status, 0) << finished.output;
        std::map<std::string, std::string> said;
        std::istringstream lines(finished.output);
        for (std::string line; std::getline(lines, line);)
            if (auto colon = line.find(": "); colon != std::string::npos)
                said[line.substr(0, colon)] = line.substr(colon + 2);
        return said;
    }

    // The app run headless to its first screen and a shot of it: its exit status and
    // everything it said.
    ChildProcess::Finished runApp() const
    {
        LoopbackServer server;
        std::string script = m_home.root() + "/guide.script";
        std::ofstream(script) << "shot guide\n";
        return ChildProcess::run({ TALLOWICK_BINARY, "--headless", "--script", script, "--shots", m_home.root() + "/shots",
                                     "--server", server.appBaseURL() },
            environment());
    }

private:
    const TempHome& m_home;
};

std::size_t occurrences(const std::string& text, const std::string& part)
{
    std::size_t count = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
        ++count;
    return count;
}

}

// Without WenQuanYi Micro Hei every Chinese label came out in whatever face fontconfig
// put behind it for Latin text, and the Latin letters in DejaVu Sans, wider than the
// screens were laid out for, so fixed labels were cut ("3.9…"). Now the Chinese face is
// a sans face that covers Chinese, and Latin comes from a face of Helvetica's widths
// where one is installed. A serif face that no rule names, fontconfig files under
// sans-serif; when it was the only one covering Chinese, it drew the Latin letters serif
// too. Now such a face draws only the Chinese.
TEST(FontChoice, ChineseIsDrawnWithAnInstalledSansFaceThatCoversIt)
{
    static const struct {
        const char* machine;
        std::vector<std::string> families;
        const char* leftOut;
        const char* chinese;
        const char* latin;
    } cases[] = {
        { "the face the screens were made with, among others", { "WenQuanYi Micro Hei", "Droid Sans Fallback", "Nimbus Sans", "DejaVu Sans", "DejaVu Serif" }, "",
            "WenQuanYi Micro Hei", "WenQuanYi Micro Hei" },
        { "another Chinese face, and Latin faces of Helvetica's widths", { "Droid Sans Fallback", "DejaVu Serif", "DejaVu Sans", "Nimbus Sans" }, "",
            "Droid Sans Fallback", "Nimbus Sans" },
        { "another Chinese face, and a serif and a sans Latin face", { "Droid Sans Fallback", "DejaVu Serif", "DejaVu Sans" }, "",
            "Droid Sans Fallback", "DejaVu Sans" },
        { "a monospace face that covers Chinese better than a sans one", { "WenQuanYi Micro Hei Mono", "Droid Sans Fallback", "DejaVu Sans" }, "WenQuanYi Micro Hei",
            "Droid Sans Fallback", "DejaVu Sans" },
        { "only a monospace face covers Chinese", { "WenQuanYi Micro Hei Mono", "DejaVu Sans" }, "WenQuanYi Micro Hei",
            "WenQuanYi Micro Hei Mono", "DejaVu Sans" },
        { "only a serif face covers Chinese, one that no rule files under serif", { "cwTeXMing", "DejaVu Serif", "DejaVu Sans" }, "",
            "cwTeXMing", "DejaVu Sans" },
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.machine);
        TempHome home;
        ChosenFonts fonts(home, row.families, row.leftOut);

        auto said = fonts.probe();
        EXPECT_EQ(said["chinese"], row.chinese);
        EXPECT_EQ(said["latin"], row.latin);
        EXPECT_EQ(said["boxes"], "0");
        EXPECT_EQ(said["fitted label"], "whole");

        auto app = fonts.runApp();
        EXPECT_EQ(app.status, 0) << app.output;
        EXPECT_EQ(occurrences(app.output, missingFaceLine), 0u) << app.output;
        EXPECT_TRUE(std::filesystem::exists(home.root() + "/shots/guide.png")) << app.output;
    }
}

// With no face for Chinese every Chinese label was drawn as boxes and nothing was said.
// Now the console says it once, with the Debian package that brings one, and the app
// runs on.
TEST(FontChoice, WithoutAFaceForChineseTheConsoleNamesThePackageOnce)
{
    TempHome home;
    ChosenFonts fonts(home, { "DejaVu Sans", "DejaVu Serif" });

    auto app = fonts.runApp();
    EXPECT_EQ(app.status, 0) << app.output;
    EXPECT_EQ(occurrences(app.output, missingFaceLine), 1u) << app.output;
    EXPECT_EQ(occurrences(app.output, "apt-get install fonts-wqy-microhei"), 1u) << app.output;
    EXPECT_TRUE(std::filesystem::exists(home.root() + "/shots/guide.png")) << app.output;

    auto said = fonts.probe();
    EXPECT_EQ(said["latin"], "DejaVu Sans");
    EXPECT_NE(said["boxes"], "0");
    EXPECT_EQ(said["fitted label"], "whole");
}
