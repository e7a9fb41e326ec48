#pragma once

#include "tools/make-images/pictures/Ink.h"

namespace pictures {

// The app's colours, as the screens set them around the pictures.
struct Palette {
    static constexpr Ink orange = Ink::rgb(251, 75, 12);      // navigation bar, tab tint
    static constexpr Ink header = Ink::rgb(255, 101, 48);     // friends page header
    static constexpr Ink amber = Ink::rgb(251, 135, 17);      // task start button
    static constexpr Ink reward = Ink::rgb(252, 99, 37);      // amounts in text
    static constexpr Ink teal = Ink::rgb(29, 184, 154);       // task row button
    static constexpr Ink green = Ink::rgb(23, 176, 138);      // pending reward, share amounts
    static constexpr Ink prizeGold = Ink::rgb(249, 239, 140); // the win card's prize text
    static constexpr Ink link = Ink::rgb(29, 132, 218);       // agreement link
    static constexpr Ink red = Ink::rgb(230, 33, 41);
    static constexpr Ink ink = Ink::grey(54);                 // body text
    static constexpr Ink mutedInk = Ink::grey(90);
    static constexpr Ink faintInk = Ink::grey(150);
    static constexpr Ink rule = Ink::grey(221);
    static constexpr Ink page = Ink::grey(239);               // grey page behind white boxes
    static constexpr Ink paper = Ink::rgb(255, 255, 255);
    static constexpr Ink cream = Ink::rgb(255, 247, 236);
    static constexpr Ink tabGrey = Ink::grey(146);            // unselected tab
};

}
