#include "tools/make-images/pictures/AccountPictures.h"

#include "tools/make-images/pictures/Drawings.h"
#include "tools/make-images/pictures/Palette.h"
#include "tools/make-images/pictures/Pictograms.h"

#include <cairo.h>
#include <functional>
#include <string>

namespace pictures {

namespace {

using Pictogram = std::function<void(PictureCanvas&, const Box&, const Ink&)>;

const Ink fieldIcon = Ink::grey(160);

// The login screen's background: a quiet page with the app's mark and name above the
// form, and a soft wave at the foot.
BundlePicture loginBackground(const std::string& name, double height)
{
    return { name, 320, height, [height](PictureCanvas& c) {
        c.gradient(c.bounds(), Ink::rgb(255, 250, 245), Ink::rgb(255, 240, 230));
        bool small = height < 500;
        double mark = small ? 48 : 60;
        double top = small ? 22 : 36;
        Drawings::appMark(c, Box::around({ 160, top + mark / 2 }, mark, mark));
        double y = top + mark + (small ? 6 : 8);
        c.text("Pelmora", { 40, y, 240, 26 }, small ? 22 : 24, Palette::orange, Weight::Bold);
        c.text("做任务 · 赚礼金 · 提现到支付宝", { 40, y + 28, 240, 18 }, 12, Palette::mutedInk);
        cairo_t* cr = c.cairo();
        cairo_new_path(cr);
        cairo_move_to(cr, 0, height - 70);
        cairo_curve_to(cr, 90, height - 110, 200, height - 30, 320, height - 80);
        cairo_line_to(cr, 320, height);
        cairo_line_to(cr, 0, height);
        cairo_close_path(cr);
        Ink wave = Palette::orange.withAlpha(0.08);
        cairo_set_source_rgba(cr, wave.red, wave.green, wave.blue, wave.alpha);
        cairo_fill(cr);
    } };
}

// A white form card with one row per field, a pictogram at each row's left and a
// rule between rows; the fields lie over the rows.
BundlePicture formCard(const std::string& name, double width, double height, double iconColumn, std::vector<Pictogram> icons)
{
    return { name, width, height, [width, height, iconColumn, icons](PictureCanvas& c) {
        Box card = c.bounds();
        c.fill(card, Palette::paper, 8);
        c.stroke(card, Ink::grey(222), 1, 8);
        double rowHeight = height / icons.size();
        for (std::size_t i = 0; i < icons.size(); ++i) {
            double top = i * rowHeight;
            if (i > 0)
                c.line({ 12, top }, { width - 12, top }, Ink::grey(230), 1);
            double side = std::min(20.0, rowHeight * 0.5);
            icons[i](c, Box::around({ iconColumn / 2 + 2, top + rowHeight / 2 }, side, side), fieldIcon);
        }
    } };
}

BundlePicture rowIcon(const std::string& name, Pictogram pictogram)
{
    return { name, 15, 15, [pictogram](PictureCanvas& c) { pictogram(c, c.bounds(), Palette::orange); } };
}

BundlePicture rule(const std::string& name, double width)
{
    return { name, width, 1, [](PictureCanvas& c) { c.fill(c.bounds(), Ink::grey(226)); } };
}

}

std::vector<BundlePicture> AccountPictures::pictures()
{
    std::vector<BundlePicture> list;
    list.push_back(loginBackground("login960", 480));
    list.push_back(loginBackground("login1136", 568));
    list.push_back(formCard("login_03", 275, 92, 45, { Pictograms::phone, Pictograms::lock }));
    // The login screen's buttons have no titles of their own: the pictures say what they do.
    list.push_back({ "login_06", 129, 47, [](PictureCanvas& c) { Drawings::outlinedButton(c, c.bounds(), Palette::orange, "注册", 18); } });
    list.push_back({ "login_08", 129, 47, [](PictureCanvas& c) { Drawings::button(c, c.bounds(), Palette::orange, "登录", Palette::paper, 18); } });
    list.push_back({ "login_12", 67.5, 15, [](PictureCanvas& c) {
        c.text("忘记密码?", c.bounds(), 12, Palette::mutedInk, Weight::Regular, Align::Right);
    } });

    list.push_back(formCard("register_01", 280, 150, 55, { Pictograms::phone, Pictograms::lock, Pictograms::lock }));
    // The agreement's tick box, not ticked and ticked.
    list.push_back({ "register_02", 15.5, 15.5, [](PictureCanvas& c) { c.stroke(c.bounds().inset(0.5, 0.5), Ink::grey(170), 1.2, 3); } });
    list.push_back({ "register_03", 15.5, 15.5, [](PictureCanvas& c) {
        c.fill(c.bounds().inset(0.5, 0.5), Palette::orange, 3);
        Pictograms::tick(c, c.bounds(), Palette::paper, 1.8);
    } });

    // The personal centre's rows, in the order of their titles: 我的资料, 系统消息,
    // 我的提现, 我的兑换, 礼金记录, 常见问题.
    list.push_back(rowIcon("person_01", Pictograms::person));
    list.push_back(rowIcon("person_03", Pictograms::envelope));
    list.push_back(rowIcon("person_20", Pictograms::wallet));
    list.push_back(rowIcon("person_06", Pictograms::gift));
    list.push_back(rowIcon("person_08", Pictograms::record));
    list.push_back(rowIcon("person_10", Pictograms::question));
    list.push_back(rule("person_12-13", 320));
    // The logout row's button has a red title of its own.
    list.push_back({ "person_17", 260, 42, [](PictureCanvas& c) {
        c.fill(c.bounds(), Palette::paper, 6);
        c.stroke(c.bounds(), Ink::rgb(240, 120, 120), 1, 6);
    } });

    // The profile form's card: the name row, the sex row and the address row.
    list.push_back({ "completeInfo_03(1)", 290, 180, [](PictureCanvas& c) {
        c.fill(c.bounds(), Palette::paper, 8);
        c.stroke(c.bounds(), Ink::grey(222), 1, 8);
        c.line({ 10, 60 }, { 280, 60 }, Ink::grey(230), 1);
        c.line({ 10, 120 }, { 280, 120 }, Ink::grey(230), 1);
    } });
    // The sex buttons, chosen and not.
    list.push_back({ "completeInfo_03", 15, 15, [](PictureCanvas& c) {
        c.ring(c.bounds().centre(), 6.6, Palette::orange, 1.4);
        c.disc(c.bounds().centre(), 3.6, Palette::orange);
    } });
    list.push_back({ "completeInfo_05", 15, 15, [](PictureCanvas& c) { c.ring(c.bounds().centre(), 6.6, Ink::grey(170), 1.2); } });
    return list;
}

}
