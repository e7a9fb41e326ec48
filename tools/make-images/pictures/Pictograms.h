#pragma once

#include "tools/make-images/pictures/PictureCanvas.h"

namespace pictures {

// Simple line and shape pictograms, each drawn to fill the square it is given in one
// colour; the stroke follows the square's size, so a pictogram reads at 15 points and
// at 60.
class Pictograms {
public:
    static void person(PictureCanvas&, const Box&, const Ink&);
    static void people(PictureCanvas&, const Box&, const Ink&);
    static void phone(PictureCanvas&, const Box&, const Ink&);
    static void lock(PictureCanvas&, const Box&, const Ink&);
    static void envelope(PictureCanvas&, const Box&, const Ink&);
    // A coin with the yuan sign.
    static void coin(PictureCanvas&, const Box&, const Ink&);
    static void wallet(PictureCanvas&, const Box&, const Ink&);
    static void gift(PictureCanvas&, const Box&, const Ink&);
    // A sheet with lines of text.
    static void record(PictureCanvas&, const Box&, const Ink&);
    static void question(PictureCanvas&, const Box&, const Ink&);
    static void bolt(PictureCanvas&, const Box&, const Ink&);
    // Three linked dots.
    static void share(PictureCanvas&, const Box&, const Ink&);
    static void chat(PictureCanvas&, const Box&, const Ink&);
    static void star(PictureCanvas&, const Box&, const Ink&);
    // A small prize wheel: alternating sectors and a pointer.
    static void wheel(PictureCanvas&, const Box&, const Ink& light, const Ink& dark);
    static void tick(PictureCanvas&, const Box&, const Ink&, double lineWidth);
    static void cross(PictureCanvas&, const Box&, const Ink&, double lineWidth);
    // An open angle pointing left (a back arrow) or right.
    static void chevron(PictureCanvas&, const Box&, const Ink&, double lineWidth, bool pointsLeft);
    // A square code of dark modules with the three corner finder marks, filled from a
    // fixed pattern: it looks like the code the app shows, and encodes nothing.
    static void codeSquare(PictureCanvas&, const Box&, const Ink&);
};

}
