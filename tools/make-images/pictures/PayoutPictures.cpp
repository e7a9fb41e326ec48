#include "tools/make-images/pictures/PayoutPictures.h"

#include "tools/make-images/pictures/Drawings.h"
#include "tools/make-images/pictures/Palette.h"
#include "tools/make-images/pictures/Pictograms.h"

#include <string>

namespace pictures {

namespace {

const Ink failed = Ink::rgb(222, 52, 40);
const Ink passed = Ink::rgb(23, 160, 110);
const Ink waiting = Ink::rgb(240, 140, 20);

// How far a payout got: 申请, 审核, 打款, and how the last step reached stands.
enum class Step { Done, Failed, Waiting };
struct Progress {
    int reached; // 1 to 3
    Step last;
};

void progressSteps(PictureCanvas& c, double y, const Progress& progress, const Ink& colour)
{
    const char* steps[] = { "提交申请", "审核", "打款" };
    double xs[] = { 70, 160, 250 };
    c.line({ xs[0], y }, { xs[2], y }, Ink::grey(220), 3);
    c.line({ xs[0], y }, { xs[progress.reached - 1], y }, colour, 3);
    for (int i = 0; i < 3; ++i) {
        bool done = i < progress.reached;
        c.disc({ xs[i], y }, 9, done ? colour : Ink::grey(220));
        bool last = i == progress.reached - 1;
        if (last && progress.last == Step::Failed)
            Pictograms::cross(c, Box::around({ xs[i], y }, 16, 16), Palette::paper, 2);
        else if (last && progress.last == Step::Waiting)
            c.disc({ xs[i], y }, 3.5, Palette::paper);
        else if (done)
            Pictograms::tick(c, Box::around({ xs[i], y }, 16, 16), Palette::paper, 2);
        c.text(steps[i], Box::around({ xs[i], y + 20 }, 80, 16), 12, done ? colour : Palette::faintInk);
    }
}

// A payout record's picture: a stamp with its state, a line of what it means and how
// far the payout got.
BundlePicture statePicture(const std::string& name, const char* words, const char* line, const Ink& colour, Progress progress)
{
    return { name, 320, 250, [words, line, colour, progress](PictureCanvas& c) {
        c.gradient(c.bounds(), colour.lighter(0.93), Palette::paper);
        Drawings::stamp(c, { 160, 82 }, 62, words, colour, Palette::paper, -12);
        c.text(line, { 20, 158, 280, 22 }, 14, Palette::ink);
        progressSteps(c, 204, progress, colour);
    } };
}

}

std::vector<BundlePicture> PayoutPictures::pictures()
{
    std::vector<BundlePicture> list;
    // Every record's row icon.
    list.push_back({ "exhangeResult", 41, 41, [](PictureCanvas& c) {
        c.disc(c.bounds().centre(), 20.5, Palette::orange);
        Pictograms::coin(c, c.bounds().inset(8, 8), Palette::paper);
    } });

    list.push_back(statePicture("dakuanshibai", "打款失败", "请核对支付宝姓名和账号后重新申请", failed, { 3, Step::Failed }));
    list.push_back(statePicture("yidakuan", "已打款", "礼金已转入你的支付宝账户", passed, { 3, Step::Done }));
    list.push_back(statePicture("shenheshibai", "审核失败", "提现申请没有通过审核", failed, { 2, Step::Failed }));
    list.push_back(statePicture("shenhechengong", "审核成功", "审核已通过，即将为你打款", passed, { 2, Step::Done }));
    list.push_back(statePicture("shenghezhong", "审核中", "预计1个工作日内完成审核", waiting, { 2, Step::Waiting }));

    // The share card of an approved payout (its words are in the picture; the share
    // button below it is "sharePriseBtn2").
    list.push_back({ "shenqingchenggong", 280, 304, [](PictureCanvas& c) {
        c.fill(c.bounds(), Palette::paper, 10);
        c.fill({ 0, 284, 280, 20 }, Palette::paper);
        c.gradient({ 0, 0, 280, 150 }, Palette::orange, Ink::rgb(255, 122, 50), 10);
        c.fill({ 0, 140, 280, 10 }, Ink::rgb(255, 122, 50));
        Drawings::confetti(c, { 16, 10, 248, 40 }, 18, 3);
        Drawings::stamp(c, { 140, 86 }, 50, "申请成功", Palette::paper, Palette::orange, -10);
        c.text("提现审核已通过", { 20, 168, 240, 28 }, 19, Palette::ink, Weight::Bold);
        c.text("礼金即将打到你的支付宝", { 20, 200, 240, 20 }, 13, Palette::mutedInk);
        c.text("分享到朋友圈，邀请好友一起赚礼金", { 20, 246, 240, 20 }, 13, Palette::reward);
    } });
    // The share card of a paid payout: the whole card, with its button "sharePriseBtn1"
    // 70 points above the bottom.
    list.push_back({ "qiandaozhang", 280, 390, [](PictureCanvas& c) {
        c.gradient(c.bounds(), Ink::rgb(240, 72, 36), Ink::rgb(200, 28, 20), 10);
        Drawings::confetti(c, { 20, 14, 240, 70 }, 30, 11);
        Drawings::stamp(c, { 140, 130 }, 70, "已打款", Palette::prizeGold, Ink::rgb(200, 28, 20), -12);
        c.text("提现成功", { 20, 218, 240, 32 }, 26, Palette::paper, Weight::Bold);
        c.text("礼金已转入你的支付宝", { 20, 254, 240, 20 }, 14, Palette::paper.withAlpha(0.92));
        c.text("晒一晒，邀请好友一起赚", { 20, 280, 240, 20 }, 14, Palette::prizeGold);
    } });
    list.push_back({ "sharePriseBtn1", 180, 40, [](PictureCanvas& c) {
        Drawings::button(c, c.bounds(), Palette::prizeGold, "晒到朋友圈", Ink::rgb(200, 28, 20), 16);
    } });
    list.push_back({ "sharePriseBtn2", 280, 47, [](PictureCanvas& c) {
        // Square at the top, where it meets the picture; round at the card's foot.
        c.fill(c.bounds(), Palette::orange, 10);
        c.fill({ 0, 0, 280, 20 }, Palette::orange);
        c.text("分享到朋友圈", c.bounds(), 17, Palette::paper, Weight::Bold);
    } });
    list.push_back({ "blackCancel", 20, 20, [](PictureCanvas& c) { Drawings::closeButton(c, c.bounds(), Ink::grey(0, 0.3), Palette::paper); } });
    return list;
}

}
