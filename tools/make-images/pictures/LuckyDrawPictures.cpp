#include "tools/make-images/pictures/LuckyDrawPictures.h"

#include "tools/make-images/pictures/DialFace.h"
#include "tools/make-images/pictures/Drawings.h"
#include "tools/make-images/pictures/Palette.h"
#include "tools/make-images/pictures/Pictograms.h"

namespace pictures {

std::vector<BundlePicture> LuckyDrawPictures::pictures()
{
    std::vector<BundlePicture> list;
    // As large as the wheel on a tall screen; the small screen's wheel is smaller.
    list.push_back({ "yuanpan", 239, 239, DialFace::draw });
    list.push_back({ "rotate-static", 150, 150, DialFace::drawPointer });

    // The win card: the screen puts "%@ 元" in gold, 25 points bold, centred 20 points
    // below the middle; the card keeps that band dark and free.
    list.push_back({ "congraImg", 261, 261, [](PictureCanvas& c) {
        Box card = c.bounds().inset(6, 6);
        c.gradient(card, Ink::rgb(240, 72, 36), Ink::rgb(200, 28, 20), 18);
        Drawings::confetti(c, { card.x + 10, card.y + 8, card.width - 20, 60 }, 26, 7);
        c.text("恭喜您", { 20, 62, 221, 30 }, 24, Palette::prizeGold, Weight::Bold);
        c.text("抽中现金礼金", { 20, 94, 221, 22 }, 15, Palette::paper.withAlpha(0.95));
        Box prize = Box::around({ 130.5, 150.5 }, 150, 50);
        c.fill(prize, Ink::rgb(150, 16, 10, 0.55), 25);
        c.stroke(prize, Palette::prizeGold.withAlpha(0.8), 1.5, 25);
        c.text("已存入您的礼金账户", { 20, 190, 221, 20 }, 12, Palette::paper.withAlpha(0.9));
        c.fill({ 60, 218, 141, 4 }, Palette::prizeGold.withAlpha(0.5), 2);
    } });
    // Closes the draw over the dark cover; also the payout card's close button.
    list.push_back({ "whiteCancelBtn", 30, 30, [](PictureCanvas& c) {
        c.ring(c.bounds().centre(), c.width() / 2 - 1.2, Palette::paper, 1.8);
        Pictograms::cross(c, c.bounds().inset(4, 4), Palette::paper, 2);
    } });
    // An account without draws sees this instead of the wheel.
    list.push_back({ "rewardResult", 311, 200, [](PictureCanvas& c) {
        Box card = c.bounds().inset(4, 4);
        Drawings::card(c, card, 14);
        Pictograms::wheel(c, Box::around({ 155.5, 62 }, 64, 64), Ink::grey(232), Ink::grey(190));
        c.text("今天的抽奖机会已用完", { 20, 104, 271, 28 }, 19, Palette::ink, Weight::Bold);
        c.text("完成任务可以获得新的抽奖机会", { 20, 136, 271, 20 }, 13, Palette::mutedInk);
        c.text("明天再来试试手气吧", { 20, 158, 271, 20 }, 13, Palette::mutedInk);
    } });
    return list;
}

}
