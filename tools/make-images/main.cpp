#include "tools/make-images/pictures/BundlePictures.h"
#include "tools/make-images/pictures/PictureWriter.h"
#include "tools/make-images/pictures/StandinPictures.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>

namespace {

void printUsage()
{
    std::cerr << "usage: tallowick-make-images [--images DIR] [--standin-data DIR] [--only NAME]\n"
                 "  --images        where the bundle pictures go (default: the tree's resources/images)\n"
                 "  --standin-data  the stand-in's sample data folder; its pictures go to img/ in it\n"
                 "                  (default: the tree's tools/standin-server/data)\n"
                 "  --only          draw only the bundle picture of that name\n";
}

}

int main(int argc, char** argv)
{
    std::filesystem::path images = std::filesystem::path(TALLOWICK_SOURCE_DIR) / "resources/images";
    std::filesystem::path standinData = std::filesystem::path(TALLOWICK_SOURCE_DIR) / "tools/standin-server/data";
    std::string only;
    // A flag given more than once keeps its last value. A flag given last, with nothing after it,
    // fails hasValue and falls to the usage branch.
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        bool hasValue = i + 1 < argc;
        if (argument == "--images" && hasValue)
            images = argv[++i];
        else if (argument == "--standin-data" && hasValue)
            standinData = argv[++i];
        else if (argument == "--only" && hasValue)
            only = argv[++i];
        else {
            printUsage();
            // --help exits with 0; an unknown argument or a flag with no value exits with 2.
            return argument == "--help" ? 0 : 2;
        }
    }

    std::error_code ec;
    // On success this overload clears ec, so the same ec can be reused for the second folder
    // below.
    std::filesystem::create_directories(images, ec);
    if (ec) {
        std::cerr << "tallowick-make-images: cannot make " << images.string() << ": " << ec.message() << "\n";
        return 1;
    }
    int written = 0;
    std::string error;
    for (const auto& picture : pictures::BundlePictures::all()) {
        // A name that matches no picture writes nothing, and the run still reports 0 and exits
        // with 0.
        if (!only.empty() && picture.name != only)
            continue;
        if (!pictures::PictureWriter::writeScales(picture, images, &error)) {
            std::cerr << "tallowick-make-images: " << error << "\n";
            return 1;
        }
        // Each picture adds three to the reported total.
        written += 3;
    }
    std::cout << "wrote " << written << " bundle pictures in " << images.string() << "\n";
    if (!only.empty())
        return 0;

    auto sample = pictures::StandinPictures::fromSeedData(standinData, &error);
    // Failure is read from the message, not from the returned list.
    if (!error.empty()) {
        std::cerr << "tallowick-make-images: " << error << "\n";
        return 1;
    }
    std::filesystem::path folder = standinData / "img";
    std::filesystem::create_directories(folder, ec);
    if (ec) {
        std::cerr << "tallowick-make-images: cannot make " << folder.string() << ": " << ec.message() << "\n";
        return 1;
    }
    for (const auto& picture : sample) {
        if (!pictures::PictureWriter::writePixels(picture.picture, picture.pixelWidth, picture.pixelHeight, folder / picture.file, &error)) {
            std::cerr << "tallowick-make-images: " << error << "\n";
            return 1;
        }
    }
    std::cout << "wrote " << sample.size() << " stand-in pictures in " << folder.string() << "\n";
    return 0;
}
