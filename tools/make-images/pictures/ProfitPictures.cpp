#include "tools/make-images/pictures/ProfitPictures.h"

#include "tools/make-images/pictures/Drawings.h"
#include "tools/make-images/pictures/Palette.h"
#include "tools/make-images/pictures/Pictograms.h"

#include <cmath>

namespace pictures {

namespace {

// The panel's round-cornered icon tiles.
void iconTile(PictureCanvas& c, const Ink& fill, void (*pictogram)(PictureCanvas&, const Box&, const Ink&))
{
    c.fill(c.bounds(), fill, c.width() * 0.26);
    pictogram(c, c.bounds().inset(c.width() * 0.2, c.height() * 0.2), Palette::paper);
}

}

std::vector<BundlePicture> ProfitPictures::pictures()
{
    std::vector<BundlePicture> list;
    // The banner's place while its pictures load: quiet, with the app's name.
    list.push_back({ "placeholder", 320, 150, [](PictureCanvas& c) {
        c.gradient(c.bounds(), Ink::grey(246), Ink::grey(236));
        Drawings::appMark(c, Box::around({ 112, 75 }, 40, 40));
        c.text("Pelmora", { 140, 52, 120, 26 }, 20, Ink::grey(175), Weight::Bold, Align::Left);
        c.text("做任务 赚礼金", { 140, 78, 120, 20 }, 12, Ink::grey(175), Weight::Regular, Align::Left);
    } });
    // The banner's place when there are no banners.
    list.push_back({ "huodongPlace", 320, 150, [](PictureCanvas& c) {
        c.gradient(c.bounds(), Palette::cream, Ink::rgb(255, 236, 214));
        Pictograms::gift(c, Box::around({ 82, 75 }, 56, 56), Palette::orange.lighter(0.45));
        c.text("精彩活动即将上线", { 126, 54, 180, 24 }, 17, Palette::orange, Weight::Bold, Align::Left);
        c.text("先去做任务赚礼金吧", { 126, 80, 180, 20 }, 12, Palette::mutedInk, Weight::Regular, Align::Left);
    } });
    // The ad row when there is no ad.
    list.push_back({ "adverPlacevi", 158, 61.5, [](PictureCanvas& c) {
        c.fill(c.bounds(), Palette::paper);
        Pictograms::chat(c, Box::around({ 35, 31 }, 30, 30), Ink::grey(215));
        c.text("暂无广告", { 62, 14, 90, 18 }, 13, Ink::grey(150), Weight::Regular, Align::Left);
        c.text("稍后再来看看", { 62, 32, 90, 16 }, 10, Ink::grey(180), Weight::Regular, Align::Left);
    } });

    // The free draw's icon: a small prize wheel.
    list.push_back({ "rewardImg", 40, 40, [](PictureCanvas& c) { Pictograms::wheel(c, c.bounds(), Ink::rgb(255, 226, 168), Palette::orange); } });
    // 兑换 (the points mall) and 提现 (payout).
    list.push_back({ "exchageImg", 31, 31, [](PictureCanvas& c) { iconTile(c, Palette::amber, Pictograms::gift); } });
    list.push_back({ "tixian", 31, 31, [](PictureCanvas& c) { iconTile(c, Palette::green, Pictograms::coin); } });
    list.push_back({ "blackArrow", 8, 11, [](PictureCanvas& c) { Pictograms::chevron(c, c.bounds().inset(1.5, 1), Palette::mutedInk, 1.6, false); } });
    // The red "new" corner over the pending task reward.
    list.push_back({ "newImgV", 29, 29, [](PictureCanvas& c) {
        c.polygon({ { 0, 0 }, { 29, 0 }, { 29, 29 } }, Palette::red);
        c.save();
        c.translate(19.5, 9.5);
        c.rotate(45);
        c.text("新", Box::around({ 0, 0 }, 14, 12), 10, Palette::paper, Weight::Bold);
        c.restore();
    } });
    // The invitation button has no title of its own: with commission it pays out, else it invites.
    list.push_back({ "lijitixian", 85, 35, [](PictureCanvas& c) { Drawings::button(c, c.bounds().inset(0, 2), Palette::green, "立即提现", Palette::paper, 14); } });
    list.push_back({ "yaoqinghaoyou", 85, 35, [](PictureCanvas& c) { Drawings::button(c, c.bounds().inset(0, 2), Palette::orange, "邀请好友", Palette::paper, 14); } });

    // The ad card: its close button, its action bar (no title of its own) and its dashed rule.
    list.push_back({ "advetCancel", 20, 20, [](PictureCanvas& c) { Drawings::closeButton(c, c.bounds(), Ink::grey(200), Palette::paper); } });
    list.push_back({ "adverclcik", 210, 41, [](PictureCanvas& c) {
        c.fill(c.bounds(), Palette::orange);
        c.fill({ 0, 0, 210, 20 }, Ink::rgb(255, 255, 255, 0.08));
        c.text("立即查看  领取礼金", c.bounds(), 16, Palette::paper, Weight::Bold);
    } });
    list.push_back({ "xuxian", 188, 2, [](PictureCanvas& c) { c.dashes({ 0, 1 }, { 188, 1 }, Ink::grey(190), 1, 4, 3); } });
    return list;
}

}
