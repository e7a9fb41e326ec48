#include "tools/make-images/pictures/TaskPictures.h"

#include "tools/make-images/pictures/Palette.h"
#include "tools/make-images/pictures/Pictograms.h"

#include <string>

namespace pictures {

namespace {

// An offer wall's tile icon: its network's colour and first character. A tile is a
// third of a two-column tile's side wide, (320 - 30) / 2 / 3 points.
BundlePicture wall(const std::string& name, const Ink& colour, const char* initial)
{
    return { name, 145.0 / 3, 145.0 / 3, [colour, initial](PictureCanvas& c) {
        Box tile = c.bounds().inset(1, 1);
        c.gradient(tile, colour.lighter(0.15), colour.darker(0.08), tile.width * 0.24);
        c.text(initial, Box::around({ tile.centre().x - 3, tile.centre().y - 2 }, 30, 30), 22, Palette::paper, Weight::Bold);
        // A small door in the corner: each wall is a "任意门".
        Box door { tile.maxX() - 12, tile.maxY() - 14, 8, 10.5 };
        c.stroke(door, Palette::paper.withAlpha(0.85), 1.2, 2);
        c.disc({ door.maxX() - 2.6, door.centre().y }, 0.8, Palette::paper);
    } };
}

// The task list's section header: the view draws no text, so the picture carries it.
BundlePicture sectionHeader(const std::string& name, const char* words, const Ink& colour)
{
    return { name, 320, 18, [words, colour](PictureCanvas& c) {
        c.text(words, { 110, 0, 100, 18 }, 13, colour, Weight::Bold);
        c.line({ 40, 9 }, { 102, 9 }, colour.withAlpha(0.5), 1);
        c.line({ 218, 9 }, { 280, 9 }, colour.withAlpha(0.5), 1);
        c.disc({ 104, 9 }, 2, colour);
        c.disc({ 216, 9 }, 2, colour);
    } };
}

}

std::vector<BundlePicture> TaskPictures::pictures()
{
    std::vector<BundlePicture> list;
    list.push_back(wall("youmi", Ink::rgb(52, 140, 220), "米"));
    list.push_back(wall("duomeng", Ink::rgb(36, 170, 110), "多"));
    list.push_back(wall("dianle", Ink::rgb(240, 150, 30), "乐"));
    list.push_back(wall("guomeng", Ink::rgb(210, 60, 80), "果"));
    list.push_back(sectionHeader("newComer", "新手任务", Palette::orange));
    list.push_back(sectionHeader("limitTime", "限时任务", Ink::rgb(29, 150, 128)));
    // The task card's close button, on its white card.
    list.push_back({ "cancelBtn", 22, 20, [](PictureCanvas& c) { Pictograms::cross(c, Box::around(c.bounds().centre(), 18, 18), Ink::grey(150), 1.8); } });
    return list;
}

}
