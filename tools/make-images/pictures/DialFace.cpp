/*
 * Builds the lucky wheel's sectors from a table of stop angles, and draws the wheel face and its
 * pointer on a canvas. sectors() is computed once and shared. draw() takes its colours, dividers
 * and prize texts from it, and sectorAt() maps a pointer angle back to the sector it lands in, so
 * the face and any angle-to-prize lookup agree. Both drawings scale from half the canvas's shorter
 * side and are centred on the canvas.
 */
#include "tools/make-images/pictures/DialFace.h"

#include "tools/make-images/pictures/Palette.h"

#include <algorithm>
#include <cmath>

namespace pictures {

namespace {

// Where the wheel stops its pointer for each prize, in the order round the face.
const struct {
    const char* prize;
    int degrees;
} stops[] = {
    { "1", 0 }, { "0.05", 40 }, { "10", 86 }, { "2", 130 }, { "3", 176 },
    { "5", 216 }, { "0.5", 250 }, { "0.1", 286 }, { "0.3", 322 },
};

const Ink rim = Ink::rgb(214, 45, 18);
const Ink prizeInk = Ink::rgb(206, 40, 16);
const Ink faces[] = { Ink::rgb(255, 246, 222), Ink::rgb(255, 206, 140), Ink::rgb(255, 230, 168) };

}

const std::vector<DialFace::Sector>& DialFace::sectors()
{
    // Built once, on the first call. Each sector runs from halfway to the previous stop to halfway
    // to the next; for example, the stop at 86 gets 63 to 108.
    static const std::vector<Sector> list = [] {
        std::vector<Sector> out;
        std::size_t n = std::size(stops);
        for (std::size_t i = 0; i < n; ++i) {
            double centre = stops[i].degrees;
            double previous = stops[(i + n - 1) % n].degrees;
            double next = stops[(i + 1) % n].degrees;
            // Moves the neighbours so they lie on either side of the centre. For the stop at 0,
            // the previous stop 322 becomes -38, giving from -19 and to 20. For the stop at 322,
            // the next stop 0 becomes 360, giving 304 to 341.
            if (previous > centre)
                previous -= 360;
            if (next < centre)
                next += 360;
            out.push_back({ stops[i].prize, centre, (previous + centre) / 2, (centre + next) / 2 });
        }
        return out;
    }();
    return list;
}

const DialFace::Sector& DialFace::sectorAt(double degrees)
{
    // fmod keeps the sign of its input, so -30 stays -30 and is lifted to 330, which lies in 304
    // to 341.
    double a = std::fmod(degrees, 360.0);
    if (a < 0)
        a += 360;
    for (const auto& sector : sectors())
        for (double turn : { -360.0, 0.0, 360.0 })
            if (a + turn >= sector.from && a + turn < sector.to)
                return sector;
    return sectors().front();
}

void DialFace::draw(PictureCanvas& c)
{
    double half = std::min(c.width(), c.height()) / 2;
    Spot centre { c.width() / 2, c.height() / 2 };
    c.disc(centre, half, rim);
    c.ring(centre, half * 0.985, Ink::rgb(255, 150, 90), half * 0.02);
    // Bulbs round the rim, lit and unlit in turn.
    for (int i = 0; i < 24; ++i) {
        // 24 bulbs 15 degrees apart, offset by half a step; the even ones take the warm colour.
        double a = PictureCanvas::radians(i * 15.0 + 7.5);
        Spot p { centre.x + half * 0.935 * std::cos(a), centre.y + half * 0.935 * std::sin(a) };
        c.disc(p, half * 0.03, i % 2 == 0 ? Ink::rgb(255, 238, 150) : Ink::rgb(255, 255, 255));
    }
    const auto& list = sectors();
    for (std::size_t i = 0; i < list.size(); ++i)
        c.sector(centre, 0, half * faceRadius, list[i].from, list[i].to, faces[i % 3]);
    for (const auto& sector : list) {
        double a = PictureCanvas::radians(sector.from);
        c.line(centre, { centre.x + half * faceRadius * std::cos(a), centre.y + half * faceRadius * std::sin(a) }, Ink::rgb(255, 255, 255), half * 0.015);
    }
    c.ring(centre, half * faceRadius, Ink::rgb(255, 226, 160), half * 0.02);
    // Each prize upright on its sector, as it reads when the sector is at the top.
    for (const auto& sector : list) {
        // save and restore stop each prize's turn from adding to the next one's.
        c.save();
        c.translate(centre.x, centre.y);
        c.rotate(sector.centre);
        // Prizes of three or more characters, such as 0.05, get the smaller size so they fit their
        // sector; 10 stays large.
        double size = half * (sector.prize.size() > 2 ? 0.13 : 0.17);
        c.text(sector.prize, Box::around({ 0, -half * prizeRadius }, half * 0.5, half * 0.18), size, prizeInk, Weight::Bold);
        c.text("元", Box::around({ 0, -half * 0.6 }, half * 0.3, half * 0.12), half * 0.09, prizeInk.withAlpha(0.8));
        c.restore();
    }
    // The hub disc is drawn last, so it covers the point where the dividers meet.
    c.disc(centre, half * 0.08, rim);
}

void DialFace::drawPointer(PictureCanvas& c)
{
    double half = std::min(c.width(), c.height()) / 2;
    Spot centre { c.width() / 2, c.height() / 2 };
    const Ink body = Ink::rgb(232, 52, 20);
    const Ink edge = Ink::rgb(255, 255, 255);
    double hub = half * 0.38;
    double tip = half * 0.9;
    double base = half * 0.2;
    // The white edge first, then the body over it, so the arrow stands out on any sector.
    c.polygon({ { centre.x, centre.y - tip - half * 0.05 }, { centre.x - base - half * 0.05, centre.y - hub * 0.55 }, { centre.x + base + half * 0.05, centre.y - hub * 0.55 } }, edge);
    c.disc(centre, hub + half * 0.05, edge);
    c.polygon({ { centre.x, centre.y - tip }, { centre.x - base, centre.y - hub * 0.6 }, { centre.x + base, centre.y - hub * 0.6 } }, body);
    c.disc(centre, hub, body);
    c.gradient(Box::around(centre, hub * 2, hub * 2), Ink::rgb(255, 120, 60), Ink::rgb(214, 40, 14), hub);
    c.ring(centre, hub * 0.86, Ink::rgb(255, 220, 140), half * 0.02);
    c.text("抽奖", Box::around(centre, hub * 1.6, hub * 0.9), hub * 0.52, Ink::rgb(255, 255, 255), Weight::Bold);
}

}
