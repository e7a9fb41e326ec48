#include "tools/make-images/pictures/SharingPictures.h"

#include "tools/make-images/pictures/Drawings.h"
#include "tools/make-images/pictures/Palette.h"
#include "tools/make-images/pictures/Pictograms.h"

#include <functional>
#include <string>

namespace pictures {

namespace {

// A share target: a coloured disc with a white glyph or initial, no platform's mark.
BundlePicture target(const std::string& name, const Ink& disc, std::function<void(PictureCanvas&)> glyph)
{
    return { name, 30, 30, [disc, glyph](PictureCanvas& c) {
        c.disc(c.bounds().centre(), 15, disc);
        glyph(c);
    } };
}

std::function<void(PictureCanvas&)> initial(const char* text, double size)
{
    return [text, size](PictureCanvas& c) { c.text(text, c.bounds().inset(2, 2), size, Palette::paper, Weight::Bold); };
}

}

std::vector<BundlePicture> SharingPictures::pictures()
{
    std::vector<BundlePicture> list;
    // 微信 (friend chat), 朋友圈 (Moments), QQ, QQ空间, 二维码, and 短信 (SMS) for the
    // sharing client's picker.
    list.push_back(target("icon_share_wechat", Ink::rgb(46, 190, 96), [](PictureCanvas& c) { Pictograms::chat(c, c.bounds().inset(7, 7), Palette::paper); }));
    list.push_back(target("icon_share_circle", Ink::rgb(38, 160, 120), initial("圈", 14)));
    list.push_back(target("icon_share_qq", Ink::rgb(40, 140, 230), initial("Q", 16)));
    list.push_back(target("icon_share_qqzone", Ink::rgb(245, 180, 30), [](PictureCanvas& c) { Pictograms::star(c, c.bounds().inset(7, 7), Palette::paper); }));
    list.push_back(target("icon_share_sms", Ink::rgb(90, 200, 80), [](PictureCanvas& c) { Pictograms::envelope(c, c.bounds().inset(8, 8), Palette::paper); }));
    list.push_back(target("icon_share_qrcode", Ink::grey(70), [](PictureCanvas& c) {
        for (Spot corner : { Spot { 8, 8 }, Spot { 16, 8 }, Spot { 8, 16 } }) {
            c.stroke({ corner.x, corner.y, 6, 6 }, Palette::paper, 1.2);
            c.fill({ corner.x + 2, corner.y + 2, 2, 2 }, Palette::paper);
        }
        c.fill({ 17, 17, 2.5, 2.5 }, Palette::paper);
        c.fill({ 20, 20, 2, 2 }, Palette::paper);
    }));

    // The QR card's code, with the app's mark in its middle. (The friends page's spare
    // panel asks for it as "iv_qrcodeee@2x".)
    list.push_back({ "iv_qrcodeee", 230, 215, [](PictureCanvas& c) {
        c.fill(c.bounds(), Palette::paper);
        Box code = Box::around(c.bounds().centre(), 200, 200);
        Pictograms::codeSquare(c, code, Ink::grey(20));
        Box mark = Box::around(code.centre(), 44, 44);
        c.fill(mark.inset(-4, -4), Palette::paper, 12);
        Drawings::appMark(c, mark);
    } });
    return list;
}

}
