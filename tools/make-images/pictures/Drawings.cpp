/*
 * Draws the shared building blocks of the pictures straight onto a PictureCanvas, each sized from
 * the box or radius it is given. Several take their colours from Palette or draw Pictograms inside
 * themselves. stamp and confetti wrap their turned pieces in save, rotate and restore, so the
 * canvas is left as it was for the caller. confetti draws the same scatter every time for a given
 * seed.
 */
#include "tools/make-images/pictures/Drawings.h"

#include "tools/make-images/pictures/Palette.h"
#include "tools/make-images/pictures/Pictograms.h"

#include <algorithm>
#include <cmath>

namespace pictures {

void Drawings::button(PictureCanvas& c, const Box& box, const Ink& fill, const std::string& caption, const Ink& captionInk, double captionSize)
{
    // The corner radius is half the height, up to 6 points: a 47-point button gets 6, and a
    // 10-point button becomes a pill with 5.
    double radius = std::min(box.height / 2, 6.0);
    c.fill(box, fill, radius);
    // A lighter upper half gives the button some body.
    c.fill({ box.x, box.y, box.width, box.height / 2 }, Ink::rgb(255, 255, 255, 0.08), radius);
    if (!caption.empty())
        c.text(caption, box.inset(6, 0), captionSize > 0 ? captionSize : box.height * 0.42, captionInk, Weight::Bold);
}

void Drawings::outlinedButton(PictureCanvas& c, const Box& box, const Ink& colour, const std::string& caption, double captionSize)
{
    double radius = std::min(box.height / 2, 6.0);
    c.fill(box, Palette::paper, radius);
    c.stroke(box, colour, std::max(1.0, box.height * 0.035), radius);
    c.text(caption, box.inset(6, 0), captionSize > 0 ? captionSize : box.height * 0.42, colour, Weight::Bold);
}

void Drawings::closeButton(PictureCanvas& c, const Box& box, const Ink& disc, const Ink& cross)
{
    double side = std::min(box.width, box.height);
    Box square = Box::around(box.centre(), side, side);
    // A clear disc (alpha 0) is skipped, so only the cross is drawn.
    if (disc.alpha > 0)
        c.disc(square.centre(), side / 2, disc);
    // The cross line is a tenth of the side but never under 1.4, so a 30-point button gets 3.
    Pictograms::cross(c, square.inset(side * 0.08, side * 0.08), cross, std::max(1.4, side * 0.1));
}

void Drawings::card(PictureCanvas& c, const Box& box, double cornerRadius, const Ink& fill)
{
    // Three shadow layers are pushed down by 0.6, 1.2 and 1.8 points, and each is shortened by the
    // same amount so that all of them end at the foot of the box.
    for (int i = 3; i >= 1; --i)
        c.fill({ box.x, box.y + i * 0.6, box.width, box.height - i * 0.6 }, Ink::grey(0, 0.04), cornerRadius);
    // The card stops 2 points short of the foot, which leaves that strip of shadow showing below
    // it.
    c.fill({ box.x, box.y, box.width, box.height - 2 }, fill, cornerRadius);
}

void Drawings::stamp(PictureCanvas& c, Spot centre, double radius, const std::string& words, const Ink& ink, const Ink& wordsInk, double degrees)
{
    c.save();
    // Moving the origin to the centre and turning there lets every part below be placed around (0,
    // 0).
    c.translate(centre.x, centre.y);
    c.rotate(degrees);
    Spot origin { 0, 0 };
    c.ring(origin, radius - radius * 0.04, ink, radius * 0.07);
    c.ring(origin, radius * 0.8, ink, radius * 0.025);
    // The ribbon is slightly wider than the stamp, so it laps over the outer ring on both sides.
    c.fill({ -radius * 1.02, -radius * 0.22, radius * 2.04, radius * 0.44 }, ink, radius * 0.05);
    c.text(words, { -radius * 0.9, -radius * 0.2, radius * 1.8, radius * 0.4 }, radius * 0.3, wordsInk, Weight::Bold);
    for (double at : { -0.5, 0.5 })
        Pictograms::star(c, Box::around({ at * radius, -radius * 0.48 }, radius * 0.22, radius * 0.22), ink);
    Pictograms::star(c, Box::around({ 0, radius * 0.5 }, radius * 0.26, radius * 0.26), ink);
    c.restore();
}

void Drawings::appMark(PictureCanvas& c, const Box& box)
{
    c.fill(box, Palette::orange, box.width * 0.24);
    c.fill({ box.x, box.y, box.width, box.height * 0.5 }, Ink::rgb(255, 255, 255, 0.1), box.width * 0.24);
    Box coin = box.inset(box.width * 0.2, box.height * 0.2);
    c.disc(coin.centre(), coin.width / 2, Ink::rgb(255, 214, 90));
    Pictograms::coin(c, coin.inset(coin.width * 0.08, coin.height * 0.08), Palette::orange);
}

void Drawings::confetti(PictureCanvas& c, const Box& box, int count, unsigned seed)
{
    static const Ink colours[] = { Palette::prizeGold, Ink::rgb(255, 255, 255, 0.85), Ink::rgb(255, 196, 64), Ink::rgb(255, 150, 120) };
    unsigned state = seed;
    // A linear congruential step. Unsigned wrap-around is defined, and the result is one of 10000
    // even steps in [0, 1).
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        return static_cast<double>((state >> 8) % 10000) / 10000.0;
    };
    // Every third piece is a turned streamer and the rest are dots. The number of next() calls per
    // piece fixes the layout, so adding or reordering a call moves every later piece.
    for (int i = 0; i < count; ++i) {
        Spot p { box.x + next() * box.width, box.y + next() * box.height };
        const Ink& ink = colours[i % 4];
        double size = 1.5 + next() * 2.5;
        if (i % 3 == 0) {
            c.save();
            c.translate(p.x, p.y);
            c.rotate(next() * 180);
            c.fill({ -size, -size * 0.35, size * 2, size * 0.7 }, ink, size * 0.2);
            c.restore();
        } else {
            c.disc(p, size * 0.6, ink);
        }
    }
}

}
