#pragma once

#include "tools/make-images/pictures/PictureCanvas.h"

#include <string>

namespace pictures {

// The few shapes many pictures are made of: buttons, close buttons, cards, stamps,
// the app's mark.
class Drawings {
public:
    // A filled rounded button; with a caption, the caption centred on it.
    static void button(PictureCanvas&, const Box&, const Ink& fill, const std::string& caption = {}, const Ink& captionInk = Ink::rgb(255, 255, 255), double captionSize = 0);
    // A white button with a coloured border and caption.
    static void outlinedButton(PictureCanvas&, const Box&, const Ink& colour, const std::string& caption, double captionSize = 0);
    // A round close button: a disc with a cross, or only the cross when the disc is clear.
    static void closeButton(PictureCanvas&, const Box&, const Ink& disc, const Ink& cross);
    // A raised white card with rounded corners and a soft shadow inside the box.
    static void card(PictureCanvas&, const Box&, double cornerRadius, const Ink& fill = Ink::rgb(255, 255, 255));
    // A round rubber stamp turned by the given angle, its words on a ribbon of the
    // stamp's colour across the middle.
    static void stamp(PictureCanvas&, Spot centre, double radius, const std::string& words, const Ink&, const Ink& wordsInk, double degrees);
    // The app's mark: an orange rounded square with a white coin.
    static void appMark(PictureCanvas&, const Box&);
    // Scattered small dots and streamers of the given colours (a celebration).
    static void confetti(PictureCanvas&, const Box&, int count, unsigned seed);
};

}
