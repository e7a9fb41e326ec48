/*
 * Reads the server's eight sample JSON files and turns each picture address in them into a drawn
 * picture with its file name and pixel size. fromSeedData first reads every file and gives up if
 * any one fails; it then walks known keys of apps, activities, ads, share tasks, payout items and
 * the config, offering an icon, banner or goods drawing for each, and finally sweeps every string
 * in every file so that addresses under other keys get a labelled card. Collector holds the output
 * and the set of file names already taken, so the first drawing offered for a file wins. Colours
 * and initials come from titles, so repeated runs give the same pictures.
 */
#include "tools/make-images/pictures/StandinPictures.h"

#include "tools/make-images/pictures/Drawings.h"
#include "tools/make-images/pictures/Palette.h"
#include "tools/make-images/pictures/Pictograms.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cairo.h>
#include <cstdio>
#include <fstream>
#include <set>

namespace pictures {

namespace {

using nlohmann::json;

// Pixel sizes are points times this: a 320 by 150 banner becomes 640 by 300 pixels.
constexpr double pixelsPerPoint = 2;

// A colour of its own for each title, the same on every run.
Ink colourFor(const std::string& title)
{
    static const Ink colours[] = { Ink::rgb(52, 140, 220), Ink::rgb(36, 170, 110), Ink::rgb(240, 120, 30), Ink::rgb(210, 60, 80), Ink::rgb(120, 90, 200), Ink::rgb(20, 150, 160) };
    // Each byte is folded in with xor and then a multiply (the FNV-1a constants), and the
    // remainder by six picks the colour, so one title always maps to one colour.
    unsigned hash = 2166136261u;
    for (unsigned char ch : title)
        hash = (hash ^ ch) * 16777619u;
    return colours[hash % std::size(colours)];
}

// The first character of a UTF-8 text.
std::string firstCharacter(const std::string& text)
{
    // A title with no characters gets "?" as its initial.
    if (text.empty())
        return "?";
    unsigned char lead = static_cast<unsigned char>(text[0]);
    // The lead byte gives the sequence length: below 0x80 one byte, below 0xE0 two, below 0xF0
    // three, otherwise four; a character such as 礼 has its lead in 0xE0..0xEF and yields three
    // bytes. The min keeps a cut-off text from being read past its end.
    std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    return text.substr(0, std::min(length, text.size()));
}

// The first sentence of a description, for a banner's slogan.
std::string firstSentence(const std::string& text)
{
    // Stops are tried in this order rather than by position: "下载，赚钱。" is cut at 。 to give "下载，赚钱",
    // and only a text without 。 is cut at its first ，.
    for (const char* stop : { "。", "，", "！" }) {
        auto at = text.find(stop);
        if (at != std::string::npos)
            return text.substr(0, at);
    }
    return text;
}

BundlePicture icon(const std::string& title, double side)
{
    Ink colour = colourFor(title);
    std::string initial = firstCharacter(title);
    return { title, side, side, [colour, initial](PictureCanvas& c) {
        Box tile = c.bounds();
        // The tile's corner radius is 22% of its side, and the initial is set at half the tile's
        // height.
        c.gradient(tile, colour.lighter(0.2), colour.darker(0.1), tile.width * 0.22);
        c.disc({ tile.maxX() - tile.width * 0.2, tile.y + tile.height * 0.2 }, tile.width * 0.34, Palette::paper.withAlpha(0.12));
        c.text(initial, tile.inset(tile.width * 0.15, tile.height * 0.15), tile.height * 0.5, Palette::paper, Weight::Bold);
    } };
}

// A banner: the item's colour, its icon, its title and a slogan; `button` is a word on a
// pill (an activity's button word), or none.
BundlePicture banner(const std::string& title, const std::string& slogan, const std::string& button, double width, double height)
{
    Ink colour = colourFor(title);
    std::string initial = firstCharacter(title);
    return { title, width, height, [colour, initial, title, slogan, button, width, height](PictureCanvas& c) {
        c.gradient(c.bounds(), colour.lighter(0.1), colour.darker(0.15));
        c.disc({ width * 0.86, height * 0.1 }, height * 0.55, Palette::paper.withAlpha(0.08));
        c.disc({ width * 0.96, height * 0.9 }, height * 0.35, Palette::paper.withAlpha(0.08));
        // The foot stays clear: the carousel puts its page dots there, the share list
        // its caption strip.
        double blockHeight = 30 + 2 + 20 + (button.empty() ? 0 : 30);
        // The block is centred in the height less the 24-point foot: a 150-point banner with a
        // button gets top = (150 - 24 - 82) / 2 = 22.
        double top = (height - 24 - blockHeight) / 2;
        // The tile is at most 64 points and shrinks on short banners: a 130-point banner gets
        // min(64, 62.4) = 62.4.
        double side = std::min(64.0, height * 0.48);
        Box tile = Box::around({ 20 + side / 2, top + blockHeight / 2 }, side, side);
        c.fill(tile, Palette::paper, side * 0.22);
        c.text(initial, tile.inset(side * 0.15, side * 0.15), side * 0.5, colour, Weight::Bold);
        // Title and slogan start 14 points right of the tile and stop 16 points short of the right
        // edge.
        double textX = tile.maxX() + 14;
        c.text(title, { textX, top, width - textX - 16, 30 }, 24, Palette::paper, Weight::Bold, Align::Left);
        c.text(slogan, { textX, top + 32, width - textX - 16, 20 }, 13, Palette::paper.withAlpha(0.92), Weight::Regular, Align::Left);
        if (!button.empty()) {
            Box pill { textX, top + 58, 80, 24 };
            c.fill(pill, Palette::prizeGold, 12);
            c.text(button, pill, 12, colour.darker(0.3), Weight::Bold);
        }
    } };
}

// A payout item: a red envelope with a gold coin and the amount.
BundlePicture goods(const std::string& title, double price, double width, double height)
{
    return { title, width, height, [title, price, width, height](PictureCanvas& c) {
        c.gradient(c.bounds(), Ink::rgb(255, 244, 230), Ink::rgb(255, 226, 200));
        // The envelope is 78% of the height and 72% as wide as it is tall: a 120-point picture
        // gives 93.6 by 67.4.
        double envelopeHeight = height * 0.78;
        double envelopeWidth = envelopeHeight * 0.72;
        // Pictures more than twice as wide as tall (320 by 120) put the envelope at a quarter of
        // the width and use the right side for the title and a line of text; narrower ones (145 by
        // 115) centre the envelope alone.
        Box envelope = Box::around({ width * (width > 2 * height ? 0.25 : 0.5), height / 2 }, envelopeWidth, envelopeHeight);
        Drawings::card(c, envelope, envelopeWidth * 0.1, Ink::rgb(220, 40, 30));
        cairo_t* cr = c.cairo();
        // The flap's lower edge bows down from 28% to 42% of the envelope's height and back; its
        // top edge lies envelopeWidth * 0.1 down, the same amount passed to Drawings::card as its
        // rounding.
        cairo_new_path(cr);
        cairo_move_to(cr, envelope.x, envelope.y + envelopeHeight * 0.28);
        cairo_curve_to(cr, envelope.x + envelopeWidth * 0.3, envelope.y + envelopeHeight * 0.42, envelope.maxX() - envelopeWidth * 0.3, envelope.y + envelopeHeight * 0.42, envelope.maxX(), envelope.y + envelopeHeight * 0.28);
        cairo_line_to(cr, envelope.maxX(), envelope.y + envelopeWidth * 0.1);
        cairo_line_to(cr, envelope.x, envelope.y + envelopeWidth * 0.1);
        cairo_close_path(cr);
        cairo_set_source_rgba(cr, 0.9, 0.22, 0.16, 1);
        cairo_fill(cr);
        Spot coin { envelope.centre().x, envelope.y + envelopeHeight * 0.38 };
        c.disc(coin, envelopeWidth * 0.2, Ink::rgb(255, 205, 70));
        Pictograms::coin(c, Box::around(coin, envelopeWidth * 0.32, envelopeWidth * 0.32), Ink::rgb(200, 40, 20));
        char amount[32];
        // %g drops trailing zeros: a price of 10 gives "10元" and 0.5 gives "0.5元".
        std::snprintf(amount, sizeof amount, "%g元", price);
        c.text(amount, { envelope.x, envelope.y + envelopeHeight * 0.6, envelopeWidth, envelopeHeight * 0.25 }, envelopeHeight * 0.18, Palette::prizeGold, Weight::Bold);
        if (width > 2 * height) {
            c.text(title, { width * 0.45, height * 0.3, width * 0.5, 30 }, 22, Ink::rgb(200, 40, 20), Weight::Bold, Align::Left);
            c.text("提现到支付宝账户", { width * 0.45, height * 0.3 + 34, width * 0.5, 20 }, 13, Palette::mutedInk, Weight::Regular, Align::Left);
        }
    } };
}

// An address with a role the drawing does not know: a card that says what it is.
BundlePicture labelled(const std::string& file)
{
    return { file, 60, 60, [file](PictureCanvas& c) {
        c.fill(c.bounds(), Ink::grey(235), 8);
        c.text(file, c.bounds().inset(4, 4), 9, Palette::mutedInk);
    } };
}

std::string text(const json& object, const char* key)
{
    auto it = object.find(key);
    // A missing key and a non-string value both give an empty string, which add then ignores
    // because it holds no addressPath.
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string fileOf(const std::string& address)
{
    // Everything after the first addressPath is the file, so ".../standin/img/app101-banner.png"
    // gives "app101-banner.png"; an address without it gives an empty string.
    auto at = address.find(StandinPictures::addressPath);
    return at == std::string::npos ? std::string() : address.substr(at + std::char_traits<char>::length(StandinPictures::addressPath));
}

struct Collector {
    std::vector<StandinPictures::Picture> pictures;
    std::set<std::string> seen;

    void add(const std::string& address, BundlePicture picture)
    {
        std::string file = fileOf(address);
        // An address without a file, or a file already taken, is dropped: whichever drawing is
        // offered first for a file is kept.
        if (file.empty() || !seen.insert(file).second)
            return;
        // The picture is renamed to its file, whatever name its drawing was built with.
        picture.name = file;
        // Sizes are truncated to whole pixels: a 145 by 115 goods tile becomes 290 by 230.
        int w = static_cast<int>(picture.width * pixelsPerPoint), h = static_cast<int>(picture.height * pixelsPerPoint);
        pictures.push_back({ file, w, h, std::move(picture) });
    }

    // Every other picture address anywhere in the value.
    void sweep(const json& value)
    {
        // Strings are offered as labelled cards, and objects and arrays are entered value by value
        // (keys are not visited); because sweep runs after the keyed passes, files already drawn
        // keep their drawing.
        if (value.is_string()) {
            add(value.get<std::string>(), labelled(fileOf(value.get<std::string>())));
        } else if (value.is_structured()) {
            for (const auto& child : value)
                sweep(child);
        }
    }
};

json read(const std::filesystem::path& file, std::string* error)
{
    std::ifstream in(file, std::ios::binary);
    // With exceptions turned off, bad JSON parses to a discarded value, and a file that cannot be
    // opened is given the same value.
    json value = in ? json::parse(in, nullptr, false) : json(json::value_t::discarded);
    // Each failure overwrites the message, so only the last unreadable file is named.
    if (value.is_discarded() && error)
        *error = "cannot read " + file.string();
    return value;
}

}

std::vector<StandinPictures::Picture> StandinPictures::fromSeedData(const std::filesystem::path& folder, std::string* error)
{
    std::string problem;
    json apps = read(folder / "apps.json", &problem);
    json hot = read(folder / "hot_appads.json", &problem);
    json ads = read(folder / "ads.json", &problem);
    json shares = read(folder / "share_tasks.json", &problem);
    json items = read(folder / "items.json", &problem);
    json config = read(folder / "config.json", &problem);
    json standin = read(folder / "standin.json", &problem);
    json mall = read(folder / "mall.json", &problem);
    // Any failed file means no pictures at all, with the message passed on when error is not null.
    if (!problem.empty()) {
        if (error)
            *error = problem;
        return {};
    }

    Collector out;
    // Screen sizes in points: the banner 320 by 150, the app detail's picture 320 by
    // 130, the ad logo 40, a share card 310 by 130, a goods tile about 145 by 115 and
    // the item detail's picture 320 by 120.
    for (const auto& app : apps) {
        std::string title = text(app, "title");
        out.add(text(app, "picIcon"), icon(title, 60));
        out.add(text(app, "picUrl"), banner(title, firstSentence(text(app, "description")), "下载赚礼金", 320, 150));
        out.add(text(app, "picSmall"), banner(title, firstSentence(text(app, "description")), {}, 320, 130));
    }
    // Activities sit under "huoDongList"; without that key the empty array gives no activity
    // pictures.
    for (const auto& activity : hot.value("huoDongList", json::array())) {
        std::string title = text(activity, "title");
        out.add(text(activity, "bannerPicUrl"), banner(title, "参加活动，礼金翻倍", text(activity, "buttonWord"), 320, 150));
        out.add(text(activity, "unlockPicUrl"), banner(title, "解锁屏幕也能赚礼金", {}, 320, 150));
    }
    for (const auto& ad : ads)
        out.add(text(ad, "logo"), icon(text(ad, "title"), 40));
    for (const auto& task : shares) {
        std::string title = text(task, "title");
        out.add(text(task, "shareIconUrl"), icon(title, 60));
        out.add(text(task, "adIconUrl"), icon(title, 60));
        out.add(text(task, "adBannerUrl"), banner(title, text(task, "shareContent"), "分享赚礼金", 310, 130));
    }
    for (const auto& item : items) {
        std::string title = text(item, "title");
        // A missing price draws as 0.
        double price = item.value("price", 0.0);
        out.add(text(item, "picSmall"), goods(title, price, 145, 115));
        out.add(text(item, "picUrl"), goods(title, price, 320, 120));
    }
    // The config's share picture is drawn as the app's mark, 60 points square.
    out.add(text(config, "selfSharePic"), { "share", 60, 60, [](PictureCanvas& c) { Drawings::appMark(c, c.bounds()); } });
    // The sweep covers all eight files, including the two that no keyed pass reads.
    for (const json* file : { &apps, &hot, &ads, &shares, &items, &config, &standin, &mall })
        out.sweep(*file);
    return out.pictures;
}

}
