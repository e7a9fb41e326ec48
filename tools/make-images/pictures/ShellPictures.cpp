/*
 * Builds the app shell's pictures: a plain and a selected icon for each of four tabs, the white
 * back chevron and person button for the orange bar, three first-run guide pages at each of two
 * screen heights, and the guide's start button. Each entry pairs a name and a size in points with
 * a lambda that draws onto the PictureCanvas it is handed, so nothing is drawn until that lambda
 * is called. The guide pages share one frame from guidePage, which hands its white card's Box to
 * earnDrawing, inviteDrawing or payoutDrawing to fill in.
 */
#include "tools/make-images/pictures/ShellPictures.h"

#include "tools/make-images/pictures/Drawings.h"
#include "tools/make-images/pictures/Palette.h"
#include "tools/make-images/pictures/Pictograms.h"

#include <functional>
#include <string>

namespace pictures {

namespace {

using Pictogram = std::function<void(PictureCanvas&, const Box&, const Ink&)>;

// The tab bar tints its selected title in the bar's orange; the "1" pictures match it.
const Ink selectedTab = Ink::rgb(250, 75, 12);

// Every tab icon is 25 points square, and its pictogram gets the 21-point box left after the
// 2-point inset.
BundlePicture tabIcon(const std::string& name, const Ink& ink, Pictogram pictogram)
{
    return { name, 25, 25, [ink, pictogram](PictureCanvas& c) { pictogram(c, c.bounds().inset(2, 2), ink); } };
}

// One row of the first page's task list: an icon, two grey lines of text, a reward.
void taskRow(PictureCanvas& c, const Box& row, const Ink& tint, const Pictogram& icon, const std::string& reward)
{
    c.fill(row, Palette::paper, 8);
    c.stroke(row, Palette::rule, 1, 8);
    // The 30-point badge is centred vertically: in a 47.3-point row it starts (47.3 - 30) / 2 =
    // 8.7 points below the row's top.
    Box badge { row.x + 10, row.y + (row.height - 30) / 2, 30, 30 };
    c.fill(badge, tint, 8);
    icon(c, badge.inset(6, 6), Palette::paper);
    // Two grey bars, at 30% and 58% of the row's height, take the place of the task's two lines of
    // text.
    c.fill({ badge.maxX() + 10, row.y + row.height * 0.3, 80, 6 }, Ink::grey(200), 3);
    c.fill({ badge.maxX() + 10, row.y + row.height * 0.58, 56, 5 }, Ink::grey(225), 2.5);
    // The reward pill ends 10 points inside the row's right edge (66 back, 56 wide) and is centred
    // vertically the same way as the badge.
    Box pill { row.maxX() - 66, row.y + (row.height - 22) / 2, 56, 22 };
    c.fill(pill, Palette::orange.lighter(0.85), 11);
    c.text(reward, pill, 12, Palette::orange, Weight::Bold);
}

void earnDrawing(PictureCanvas& c, const Box& card)
{
    // Three rows share the card's height less 60 points: a 220-point card gives (220 - 60) / 3 =
    // 53.3 per row, each drawn 6 points shorter and stepped by 2 more, so the third row starts 42
    // + 2 × 55.3 = 152.7 points into the card.
    double rowHeight = (card.height - 60) / 3;
    struct Row {
        Ink tint;
        Pictogram icon;
        const char* reward;
    } rows[] = {
        { Palette::amber, Pictograms::phone, "+0.50元" },
        { Palette::teal, Pictograms::bolt, "+1.00元" },
        { Palette::orange, Pictograms::gift, "+0.30元" },
    };
    c.text("今日任务", { card.x + 16, card.y + 10, card.width - 32, 26 }, 15, Palette::ink, Weight::Bold, Align::Left);
    for (int i = 0; i < 3; ++i) {
        Box row { card.x + 12, card.y + 42 + i * (rowHeight + 2), card.width - 24, rowHeight - 6 };
        taskRow(c, row, rows[i].tint, rows[i].icon, rows[i].reward);
    }
}

void inviteDrawing(PictureCanvas& c, const Box& card)
{
    // The centre person sits 6 points below the card's middle; r scales every disc, so a 260-point
    // card gives r = 36.4 and a 220-point one r = 30.8.
    Spot centre { card.centre().x, card.centre().y + 6 };
    double r = card.height * 0.14;
    // The friends sit upper left, upper right and bottom centre; their dashed lines are drawn
    // first so the discs drawn afterwards cover the lines' ends.
    Spot friends[] = { { card.x + card.width * 0.2, card.y + card.height * 0.26 }, { card.maxX() - card.width * 0.2, card.y + card.height * 0.26 }, { card.centre().x, card.maxY() - card.height * 0.14 } };
    for (Spot f : friends)
        c.dashes(centre, f, Palette::orange.lighter(0.4), 2, 5, 4);
    c.disc(centre, r * 1.25, Palette::orange);
    Pictograms::person(c, Box::around(centre, r * 1.3, r * 1.3), Palette::paper);
    const char* gains[] = { "+1元", "+1元", "+1元" };
    int i = 0;
    for (Spot f : friends) {
        c.disc(f, r * 0.85, Palette::orange.lighter(0.82));
        Pictograms::person(c, Box::around(f, r * 0.95, r * 0.95), Palette::orange);
        Box bubble = Box::around({ f.x, f.y - r * 1.25 }, 40, 18);
        // The bottom friend shares the centre's x, so a bubble above it would lie on its dashed
        // line; its bubble goes to its right instead.
        if (i == 2)
            bubble = Box::around({ f.x + r * 1.9, f.y }, 40, 18);
        c.fill(bubble, Palette::green, 9);
        c.text(gains[i++], bubble, 11, Palette::paper, Weight::Bold);
    }
    // A small share pictogram sits off the centre person's upper right, about 1.5 r from its
    // middle.
    Pictograms::share(c, Box::around({ centre.x + r * 1.05, centre.y - r * 1.05 }, r * 0.8, r * 0.8), Palette::teal);
}

void payoutDrawing(PictureCanvas& c, const Box& card)
{
    // The wallet is a square half the card's width (130 points on a 260-point card), centred at
    // 42% of the card's height.
    Box wallet = Box::around({ card.centre().x, card.y + card.height * 0.42 }, card.width * 0.5, card.width * 0.5);
    for (int i = 0; i < 3; ++i) {
        // Coins sit at 25%, 50% and 75% of the wallet's width; the middle one (i = 1) is at 8% of
        // its height rather than 12%, so it rides higher.
        Spot coin { wallet.x + wallet.width * (0.25 + 0.25 * i), wallet.y + wallet.height * (0.12 - 0.04 * (i % 2)) };
        c.disc(coin, wallet.width * 0.14, Ink::rgb(255, 205, 70));
        Pictograms::coin(c, Box::around(coin, wallet.width * 0.24, wallet.width * 0.24), Palette::orange);
    }
    // The body is drawn after the coins and starts a quarter of the way down the wallet, so it
    // covers their lower edge.
    Box body { wallet.x, wallet.y + wallet.height * 0.25, wallet.width, wallet.height * 0.62 };
    c.fill(body, Palette::orange, 12);
    // A darker clasp takes the body's right third, with a white dot in its middle.
    c.fill({ body.maxX() - body.width * 0.34, body.y + body.height * 0.34, body.width * 0.34, body.height * 0.32 }, Palette::orange.darker(0.18), 6);
    c.disc({ body.maxX() - body.width * 0.17, body.centre().y }, body.height * 0.07, Palette::paper);
    // The done strip ends 18 points above the card's foot; its radius of 20 is half its height, so
    // both ends are round.
    Box done { card.x + 20, card.maxY() - 58, card.width - 40, 40 };
    c.fill(done, Palette::green.lighter(0.85), 20);
    Pictograms::tick(c, { done.x + 12, done.y + 8, 24, 24 }, Palette::green, 3);
    c.text("支付宝到账 ¥10.00", { done.x + 36, done.y, done.width - 44, done.height }, 15, Palette::green, Weight::Bold);
}

// A guide page: an orange page with a headline, a line under it and a white card with
// a drawing; the lowest part stays free for the page dots and, on the last page, the
// start button.
BundlePicture guidePage(const std::string& name, double height, const char* headline, const char* line, std::function<void(PictureCanvas&, const Box&)> drawing)
{
    return { name, 320, height, [height, headline, line, drawing](PictureCanvas& c) {
        c.gradient(c.bounds(), Palette::orange, Ink::rgb(255, 128, 52));
        // Pages under 500 points use a 40-point top, a 28-point headline and a 220-point card,
        // which ends at 40 + 84 + 220 = 344 and leaves 136 points for the dots and button; a
        // 568-point page's card ends at 408, leaving 160.
        bool small = height < 500;
        double top = small ? 40 : 64;
        c.text(headline, { 20, top, 280, 40 }, small ? 28 : 30, Palette::paper, Weight::Bold);
        c.text(line, { 20, top + 44, 280, 24 }, 15, Palette::paper.withAlpha(0.92));
        Box card { 30, top + 84, 260, small ? 220.0 : 260.0 };
        Drawings::card(c, card, 16);
        drawing(c, card);
    } };
}

}

std::vector<BundlePicture> ShellPictures::pictures()
{
    std::vector<BundlePicture> list;
    struct Tab {
        const char* name;
        Pictogram pictogram;
    } tabs[] = {
        { "profit", Pictograms::coin },
        { "money", Pictograms::bolt },
        { "reward", Pictograms::share },
        { "friends", Pictograms::people },
    };
    for (const auto& tab : tabs) {
        list.push_back(tabIcon(tab.name, Palette::tabGrey, tab.pictogram));
        // Each tab gets two pictures: its bare name in the tab grey and its name plus "1" in
        // selectedTab's orange.
        list.push_back(tabIcon(std::string(tab.name) + "1", selectedTab, tab.pictogram));
    }

    // White on the orange bar; the bar's items are tinted white as well.
    list.push_back({ "Back", 12, 20, [](PictureCanvas& c) { Pictograms::chevron(c, c.bounds().inset(1.5, 1), Palette::paper, 2.4, true); } });
    // The ring's radius of 10 leaves a 1-point margin in the 22-point square for its 1.6-point
    // line.
    list.push_back({ "personImg", 22, 22, [](PictureCanvas& c) {
        c.ring(c.bounds().centre(), 10, Palette::paper, 1.6);
        Pictograms::person(c, c.bounds().inset(5, 4.5), Palette::paper);
    } });

    // Stems name each height by its pixels at twice the points: 480 points give "Guidge960", 568
    // give "Guidge1136".
    for (double height : { 480.0, 568.0 }) {
        std::string stem = height < 500 ? "Guidge960" : "Guidge1136";
        list.push_back(guidePage(stem + "1", height, "做任务  赚礼金", "体验应用、完成任务、逛任意门都有礼金", earnDrawing));
        list.push_back(guidePage(stem + "2", height, "分享赚钱  邀请好友", "好友赚到礼金，你也能拿分成", inviteDrawing));
        list.push_back(guidePage(stem + "3", height, "礼金提现", "攒够礼金，一键提现到支付宝", payoutDrawing));
    }
    // The start button carries its own title ("开始赚钱"), white.
    list.push_back({ "GuigdeBeigin_03", 190, 35, [](PictureCanvas& c) {
        // A radius of 17.5 is half the 35-point height, so both ends of the button are full
        // semicircles.
        c.fill(c.bounds(), Ink::rgb(196, 40, 8), 17.5);
        c.stroke(c.bounds(), Palette::paper, 1.5, 17.5);
    } });
    return list;
}

}
