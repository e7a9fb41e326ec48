/*
 * Builds the friends page's bundle pictures: three variants of one scene chosen by Standing, two
 * plain button backgrounds and a one-point rule. Heights come from unit, so the picture and the
 * buttons keep the proportions the page gives them on the 568-point screen. standingPicture
 * captures its standing and texts in the draw function, which runs later when the picture is
 * written.
 */
#include "tools/make-images/pictures/FriendsPictures.h"

#include "tools/make-images/pictures/Palette.h"
#include "tools/make-images/pictures/Pictograms.h"

#include <string>

namespace pictures {

namespace {

// The page's rows share its height less 164 points in twelfths; the picture takes six,
// the buttons one each (on the 568-point screen).
constexpr double unit = (568.0 - 164) / 12;

// Chooses the scene. NoFriends draws grey empty seats with a plus sign. The other two draw friends
// as people, and Commission adds a coin beside each friend.
enum class Standing { NoFriends, FriendsNoCommission, Commission };

// The friends page's picture for where the user stands: quiet, with a line that says it.
BundlePicture standingPicture(const std::string& name, Standing standing, const char* title, const char* line)
{
    // Six units are 404 / 12 * 6, which is 202 points tall.
    return { name, 320, 6 * unit, [standing, title, line](PictureCanvas& c) {
        c.gradient(c.bounds(), Ink::rgb(255, 248, 242), Ink::rgb(255, 238, 226));
        Spot you { 160, 70 };
        Ink friendInk = standing == Standing::NoFriends ? Ink::grey(205) : Palette::orange.lighter(0.35);
        for (double dx : { -78.0, 78.0 }) {
            Spot f { you.x + dx, you.y + 16 };
            // Each dash line starts 30 points out from you and stops 24 points short of the
            // friend's centre, which is 2 points outside the friend's disc of radius 22.
            c.dashes({ you.x + (dx < 0 ? -30 : 30), you.y + 6 }, { f.x - (dx < 0 ? -24 : 24), f.y }, friendInk, 1.5, 4, 3);
            c.disc(f, 22, Palette::paper);
            if (standing == Standing::NoFriends) {
                c.ring(f, 21, Ink::grey(210), 1.2);
                c.line({ f.x - 8, f.y }, { f.x + 8, f.y }, Ink::grey(190), 2.2);
                c.line({ f.x, f.y - 8 }, { f.x, f.y + 8 }, Ink::grey(190), 2.2);
            } else {
                Pictograms::person(c, Box::around(f, 28, 28), friendInk);
            }
            if (standing == Standing::Commission) {
                // The coin sits above each friend and outward, to the left of the left friend and
                // to the right of the right one.
                Spot coin { f.x + (dx < 0 ? -20 : 20), f.y - 22 };
                c.disc(coin, 10, Ink::rgb(255, 205, 70));
                Pictograms::coin(c, Box::around(coin, 16, 16), Palette::orange);
            }
        }
        // You are drawn last: each dash starts about 30.6 points from you, inside this disc of
        // radius 32, so the disc covers the dashes' inner ends.
        c.disc(you, 32, Palette::orange);
        Pictograms::person(c, Box::around(you, 38, 38), Palette::paper);
        c.text(title, { 20, 124, 280, 26 }, 17, Palette::ink, Weight::Bold);
        c.text(line, { 20, 152, 280, 20 }, 13, Palette::mutedInk);
    } };
}

}

std::vector<BundlePicture> FriendsPictures::pictures()
{
    std::vector<BundlePicture> list;
    list.push_back(standingPicture("havefriendyes", Standing::Commission, "好友正在为你赚礼金", "好友做任务，你拿三级分成"));
    list.push_back(standingPicture("havefriendno", Standing::FriendsNoCommission, "好友还没有为你赚到礼金", "提醒好友做任务，你也能拿分成"));
    list.push_back(standingPicture("nofriendno", Standing::NoFriends, "你还没有邀请好友", "邀请好友注册，好友赚钱你分成"));
    // Both buttons have white titles of their own ("立即邀请", "复制").
    list.push_back({ "friendShare", 290, unit, [](PictureCanvas& c) { c.fill(c.bounds(), Palette::orange, 6); } });
    // The copy button's width is 172/395 of the share button's 290, about 126.3 points.
    list.push_back({ "friendCopy", 290 * 172.0 / 395, unit, [](PictureCanvas& c) { c.fill(c.bounds(), Ink::rgb(196, 120, 48), 6); } });
    list.push_back({ "friendUpLine", 250, 1, [](PictureCanvas& c) { c.fill(c.bounds(), Ink::grey(226)); } });
    return list;
}

}
