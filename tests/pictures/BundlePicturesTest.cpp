#include "tools/make-images/pictures/BundlePictures.h"
#include "tools/make-images/pictures/PictureWriter.h"
#include "tools/make-images/pictures/StandinPictures.h"

#include "platform/ui/Image.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>

namespace {

namespace fs = std::filesystem;

const fs::path sourceDir = TALLOWICK_SOURCE_DIR;
const fs::path imagesDir = sourceDir / "resources/images";
const fs::path standinDataDir = sourceDir / "tools/standin-server/data";

// What the screens lay each picture out at, in points, on the 320 by 568 screen.
const double friendsUnit = (568.0 - 164) / 12;      // the friends page's row unit
const double wallIcon = (320.0 - 30) / 2 / 3;       // a third of an offer-wall tile
const std::map<std::string, std::pair<double, double>> screenSizes = {
    // Tab icons sit at their own size in the bar's 30-point icon row; the back arrow
    // and the personal-centre button at theirs in the navigation bar.
    { "profit", { 25, 25 } }, { "profit1", { 25, 25 } }, { "money", { 25, 25 } }, { "money1", { 25, 25 } },
    { "reward", { 25, 25 } }, { "reward1", { 25, 25 } }, { "friends", { 25, 25 } }, { "friends1", { 25, 25 } },
    { "Back", { 12, 20 } }, { "personImg", { 22, 22 } },
    // The guide's pages fill the screen; the start button is 190 by 35.
    { "Guidge9601", { 320, 480 } }, { "Guidge9602", { 320, 480 } }, { "Guidge9603", { 320, 480 } },
    { "Guidge11361", { 320, 568 } }, { "Guidge11362", { 320, 568 } }, { "Guidge11363", { 320, 568 } },
    { "GuigdeBeigin_03", { 190, 35 } },
    // Login: the background fills the screen, the form 275 by 92, the buttons 129 by 47
    // and the reset link 67.5 by 15.
    { "login960", { 320, 480 } }, { "login1136", { 320, 568 } }, { "login_03", { 275, 92 } },
    { "login_06", { 129, 47 } }, { "login_08", { 129, 47 } }, { "login_12", { 67.5, 15 } },
    // Registration: the form is the width less 40 by 150; the tick box 15.5.
    { "register_01", { 280, 150 } }, { "register_02", { 15.5, 15.5 } }, { "register_03", { 15.5, 15.5 } },
    // Personal centre: row icons 15, the rule across the width, the logout button the
    // width less 60 by 42; the profile card the width less 30 by 180, its sex buttons 15.
    { "person_01", { 15, 15 } }, { "person_03", { 15, 15 } }, { "person_20", { 15, 15 } },
    { "person_06", { 15, 15 } }, { "person_08", { 15, 15 } }, { "person_10", { 15, 15 } },
    { "person_12-13", { 320, 1 } }, { "person_17", { 260, 42 } },
    { "completeInfo_03(1)", { 290, 180 } }, { "completeInfo_03", { 15, 15 } }, { "completeInfo_05", { 15, 15 } },
    // Profit tab: the banner's place 320 by 150, the ad placeholder half the width less
    // 2 by 61.5, the panel's icons and the invitation button 85 by 35.
    { "placeholder", { 320, 150 } }, { "huodongPlace", { 320, 150 } }, { "adverPlacevi", { 158, 61.5 } },
    { "rewardImg", { 40, 40 } }, { "exchageImg", { 31, 31 } }, { "tixian", { 31, 31 } },
    { "blackArrow", { 8, 11 } }, { "newImgV", { 29, 29 } },
    { "lijitixian", { 85, 35 } }, { "yaoqinghaoyou", { 85, 35 } },
    // Lucky draw: the tall screen's wheel 239, the pointer 150, the win card 261, the
    // close button 30, the no-draw card 311 by 200.
    { "yuanpan", { 239, 239 } }, { "rotate-static", { 150, 150 } }, { "congraImg", { 261, 261 } },
    { "whiteCancelBtn", { 30, 30 } }, { "rewardResult", { 311, 200 } },
    // Share targets in 50-point rows less 20; the QR card's picture the card less 10 by
    // the card less 25 (the card is the width less 80, square).
    { "icon_share_wechat", { 30, 30 } }, { "icon_share_circle", { 30, 30 } }, { "icon_share_qq", { 30, 30 } },
    { "icon_share_qqzone", { 30, 30 } }, { "icon_share_qrcode", { 30, 30 } }, { "icon_share_sms", { 30, 30 } },
    { "iv_qrcodeee", { 230, 215 } },
    // The ad card is 208 by 260: close 20, action bar 210 by 41, dashed rule 188 by 2.
    { "advetCancel", { 20, 20 } }, { "adverclcik", { 210, 41 } }, { "xuxian", { 188, 2 } },
    { "youmi", { wallIcon, wallIcon } }, { "duomeng", { wallIcon, wallIcon } },
    { "dianle", { wallIcon, wallIcon } }, { "guomeng", { wallIcon, wallIcon } },
    // Task list: the section headers span the width, 18 high; the card's close 22 by 20.
    { "newComer", { 320, 18 } }, { "limitTime", { 320, 18 } }, { "cancelBtn", { 22, 20 } },
    // Friends page: the picture six units high, the buttons one; the copy button 172/395
    // of the invite button's width; the share panel's rule 250 wide.
    { "havefriendyes", { 320, 6 * friendsUnit } }, { "havefriendno", { 320, 6 * friendsUnit } },
    { "nofriendno", { 320, 6 * friendsUnit } }, { "friendShare", { 290, friendsUnit } },
    { "friendCopy", { 290 * 172.0 / 395, friendsUnit } }, { "friendUpLine", { 250, 1 } },
    // Payout records: the row icon 41, the detail's picture the width by 250, the share
    // cards the width less 40 (the approved one less its 46-point button strip).
    { "exhangeResult", { 41, 41 } },
    { "dakuanshibai", { 320, 250 } }, { "yidakuan", { 320, 250 } }, { "shenheshibai", { 320, 250 } },
    { "shenhechengong", { 320, 250 } }, { "shenghezhong", { 320, 250 } },
    { "shenqingchenggong", { 280, 304 } }, { "qiandaozhang", { 280, 390 } },
    { "sharePriseBtn1", { 180, 40 } }, { "sharePriseBtn2", { 280, 47 } }, { "blackCancel", { 20, 20 } },
};

// Calls whose name is computed: where the names are written, and what they are.
struct ComputedCall {
    const char* file;       // the call
    const char* argument;   // its argument, as written
    const char* writtenIn;  // the file that spells the names
    std::vector<std::string> names;
    std::vector<std::string> spelled; // how the file spells them, when not as names
};
const std::vector<ComputedCall> computedCalls = {
    { "app/GuideViewController.cpp", "name", "app/GuideViewController.cpp",
        { "Guidge9601.jpg", "Guidge9602.jpg", "Guidge9603.jpg", "Guidge11361.jpg", "Guidge11362.jpg", "Guidge11363.jpg" },
        { "Guidge960%d.jpg", "Guidge1136%d.jpg" } },
    { "app/MainTabBarController.cpp", "name", "app/MainTabBarController.cpp",
        { "profit", "profit1", "money", "money1", "reward", "reward1", "friends", "friends1" }, {} },
    { "account/LoginViewController.cpp", "image", "account/LoginViewController.cpp", { "login_06", "login_08", "login_12" }, {} },
    { "account/PersonCenterController.cpp", "m_imgArray[index]", "account/PersonCenterController.cpp",
        { "person_01", "person_03", "person_20", "person_06", "person_08", "person_10" }, {} },
    { "rewards/MyMiddleView.cpp", "name", "rewards/MyMiddleView.cpp", { "rewardImg", "exchageImg", "tixian", "blackArrow", "newImgV" }, {} },
    { "rewards/QuickMoneyController.cpp", "tile->leftImageName()", "server/MakeMoneyRequestReplies.cpp", { "youmi", "duomeng", "dianle", "guomeng" }, {} },
    { "rewards/FriendMainView.cpp", "pictureName(summary)", "rewards/FriendMainView.cpp", { "havefriendyes", "havefriendno", "nofriendno" }, {} },
    { "rewards/ShareView.cpp", "picture", "rewards/ShareView.cpp", { "sharePriseBtn1", "sharePriseBtn2", "blackCancel", "whiteCancelBtn" }, {} },
    { "rewards/DetailAdvermentView.cpp", "picture", "rewards/DetailAdvermentView.cpp", { "advetCancel", "adverclcik" }, {} },
    { "rewards/ResultDetailController.cpp", "pictureName", "rewards/WithdrawalState.cpp",
        { "dakuanshibai.jpg", "yidakuan.jpg", "shenheshibai.jpg", "shenhechengong.jpg", "shenghezhong.jpg" }, {} },
    { "rewards/FriendShareView.cpp", "friendShareTargets[indexPath.row].icon", "rewards/FriendShareView.cpp",
        { "icon_share_wechat", "icon_share_circle", "icon_share_qq", "icon_share_qqzone", "icon_share_qrcode" }, {} },
    // The sharing client's picker: its own pictures of the platforms, and the app's of
    // its custom entries (the invitation's "icon_share_qrcode", spelled above).
    { "platform/services/ShareActionSheetView.cpp", "entries[i].iconName", "platform/services/ShareService.cpp",
        { "icon_share_qq", "icon_share_qqzone", "icon_share_wechat", "icon_share_circle", "icon_share_sms" }, {} },
    // The carousel shows bundle pictures a caller names; no screen names any.
    { "platform/ui/BannerCarousel.cpp", "m_imageNames[index]", "platform/ui/BannerCarousel.cpp", {}, {} },
};

std::string readText(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

struct NamedCalls {
    std::set<std::string> literalNames;
    std::set<std::string> computed; // "file: argument"
};

// Every Image::named call in the app's and the platform's sources: the names written in
// its argument, or the argument when it writes none.
NamedCalls scanSources()
{
    NamedCalls calls;
    static const std::regex literal(R"re("((?:[^"\\]|\\.)*)")re");
    for (const char* folder : { "app", "account", "rewards", "support", "server", "platform", "host" }) {
        for (const auto& entry : fs::recursive_directory_iterator(sourceDir / folder)) {
            auto extension = entry.path().extension();
            if (extension != ".cpp" && extension != ".h")
                continue;
            std::string text = readText(entry.path());
            std::string relative = fs::relative(entry.path(), sourceDir).string();
            for (std::size_t at = text.find("Image::named("); at != std::string::npos; at = text.find("Image::named(", at + 1)) {
                std::size_t open = at + std::string("Image::named").size();
                int depth = 0;
                std::size_t close = open;
                bool quoted = false;
                for (; close < text.size(); ++close) {
                    char ch = text[close];
                    if (quoted) {
                        if (ch == '\\')
                            ++close;
                        else if (ch == '"')
                            quoted = false;
                    } else if (ch == '"') {
                        quoted = true;
                    } else if (ch == '(') {
                        ++depth;
                    } else if (ch == ')' && --depth == 0) {
                        break;
                    }
                }
                std::string argument = text.substr(open + 1, close - open - 1);
                if (relative.starts_with("platform/ui/Image.") && argument.find("std::string") != std::string::npos)
                    continue; // the declaration
                bool any = false;
                for (std::sregex_iterator it(argument.begin(), argument.end(), literal), end; it != end; ++it) {
                    calls.literalNames.insert((*it)[1]);
                    any = true;
                }
                if (!any)
                    calls.computed.insert(relative + ": " + argument);
            }
        }
    }
    return calls;
}

// The picture a name stands for: without ".jpg"/".png" and a scale mark.
std::string stemOf(std::string name)
{
    for (const char* extension : { ".jpg", ".png" })
        if (name.ends_with(extension))
            name.resize(name.size() - 4);
    if (name.ends_with("@2x") || name.ends_with("@3x"))
        name.resize(name.size() - 3);
    return name;
}

std::set<std::string> namesInCode()
{
    NamedCalls calls = scanSources();
    std::set<std::string> stems;
    for (const auto& name : calls.literalNames)
        stems.insert(stemOf(name));
    for (const auto& call : computedCalls)
        for (const auto& name : call.names)
            stems.insert(stemOf(name));
    return stems;
}

// Pixel width and height from a picture file's header; {0, 0} when it is none.
std::pair<int, int> pngSize(const fs::path& file)
{
    std::string text = readText(file);
    int width = 0, height = 0;
    platform::Image::readPixelSize(std::vector<unsigned char>(text.begin(), text.end()), width, height);
    return { width, height };
}

// How far two pictures of the same size are apart: the share of pixels whose channels
// differ by more than a rounding step.
double differingShare(cairo_surface_t* a, cairo_surface_t* b)
{
    int width = cairo_image_surface_get_width(a), height = cairo_image_surface_get_height(a);
    if (width != cairo_image_surface_get_width(b) || height != cairo_image_surface_get_height(b))
        return 1;
    cairo_surface_flush(a);
    cairo_surface_flush(b);
    int differing = 0;
    for (int y = 0; y < height; ++y) {
        auto* rowA = reinterpret_cast<const unsigned char*>(cairo_image_surface_get_data(a) + y * cairo_image_surface_get_stride(a));
        auto* rowB = reinterpret_cast<const unsigned char*>(cairo_image_surface_get_data(b) + y * cairo_image_surface_get_stride(b));
        for (int x = 0; x < width * 4; x += 4)
            for (int channel = 0; channel < 4; ++channel)
                if (std::abs(rowA[x + channel] - rowB[x + channel]) > 2) {
                    ++differing;
                    break;
                }
    }
    return static_cast<double>(differing) / (width * height);
}

}

// Each computed call is known here, with the file that spells its names; a new call, or
// a name no longer spelled where it was, fails until the list below says what it shows.
TEST(BundlePictures, ComputedNamesAreWhereTheCodeSpellsThem)
{
    NamedCalls calls = scanSources();
    std::set<std::string> known;
    for (const auto& call : computedCalls) {
        known.insert(std::string(call.file) + ": " + call.argument);
        std::string text = readText(sourceDir / call.writtenIn);
        for (const auto& spelling : call.spelled.empty() ? call.names : call.spelled)
            EXPECT_NE(text.find("\"" + spelling + "\""), std::string::npos) << spelling << " is not spelled in " << call.writtenIn;
    }
    EXPECT_EQ(calls.computed, known);
    EXPECT_GE(calls.literalNames.size(), 30u);
}

// Every picture a screen names is in the bundle at 1x, 2x and 3x, each the size the
// screen lays it out at times its scale; the bundle holds nothing else.
TEST(BundlePictures, EveryNamedPictureIsThereAtEachScaleInItsScreenSize)
{
    std::set<std::string> names = namesInCode();
    for (const auto& name : names) {
        SCOPED_TRACE(name);
        auto size = screenSizes.find(name);
        ASSERT_NE(size, screenSizes.end()) << "named in the code, but its screen size is not known here";
        for (int scale = 1; scale <= 3; ++scale) {
            fs::path file = imagesDir / (name + (scale == 1 ? "" : "@" + std::to_string(scale) + "x") + ".png");
            auto [width, height] = pngSize(file);
            EXPECT_EQ(width, std::lround(size->second.first * scale)) << file;
            EXPECT_EQ(height, std::lround(size->second.second * scale)) << file;
        }
    }
    for (const auto& [name, size] : screenSizes)
        EXPECT_TRUE(names.count(name)) << name << " has a size here but no screen names it";
    for (const auto& entry : fs::directory_iterator(imagesDir))
        EXPECT_TRUE(names.count(stemOf(entry.path().filename().string()))) << entry.path() << " is a picture no screen names";
}

// The files in the tree are what the drawing program draws now, so a change to a drawing
// is not left unwritten; it draws every named picture and no other.
TEST(BundlePictures, CommittedFilesAreTheProgramsDrawings)
{
    std::set<std::string> drawn;
    for (const auto& picture : pictures::BundlePictures::all()) {
        SCOPED_TRACE(picture.name);
        drawn.insert(picture.name);
        cairo_surface_t* fresh = pictures::PictureWriter::render(picture, 1);
        cairo_surface_t* committed = cairo_image_surface_create_from_png((imagesDir / (picture.name + ".png")).c_str());
        EXPECT_LT(differingShare(fresh, committed), 0.01) << "run tallowick-make-images and commit what it writes";
        cairo_surface_destroy(fresh);
        cairo_surface_destroy(committed);
    }
    EXPECT_EQ(drawn, namesInCode());

    std::string error;
    auto sample = pictures::StandinPictures::fromSeedData(standinDataDir, &error);
    ASSERT_EQ(error, "");
    std::set<std::string> files;
    for (const auto& picture : sample) {
        SCOPED_TRACE(picture.file);
        files.insert(picture.file);
        cairo_surface_t* fresh = pictures::PictureWriter::renderPixels(picture.picture, picture.pixelWidth, picture.pixelHeight);
        cairo_surface_t* committed = cairo_image_surface_create_from_png((standinDataDir / "img" / picture.file).c_str());
        EXPECT_LT(differingShare(fresh, committed), 0.01) << "run tallowick-make-images and commit what it writes";
        cairo_surface_destroy(fresh);
        cairo_surface_destroy(committed);
    }
    for (const auto& entry : fs::directory_iterator(standinDataDir / "img"))
        EXPECT_TRUE(files.count(entry.path().filename().string())) << entry.path() << " is named by no sample address";
}
