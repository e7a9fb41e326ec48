#pragma once

#include <string>

namespace platform {

// The installed faces every text of the app is measured and drawn with, asked of
// fontconfig once per process. The screens were made with WenQuanYi Micro Hei; where it
// is not installed, another sans-serif face that covers Chinese takes its place, and the
// Latin letters it lacks come from a sans face of Helvetica's widths, so labels laid out
// for those widths keep their text.
class FontFamily {
public:
    // The choice of this process. The first call makes it and, when no installed face
    // covers Chinese, says so once on the console.
    static const FontFamily& shared();
    // Asks fontconfig now, with the configuration it has loaded.
    static FontFamily choose();

    // The face that draws Chinese; empty when no installed face covers it.
    const std::string& chineseFace() const { return m_chineseFace; }
    // The family list of a Pango font description: the Chinese face first.
    const std::string& pangoFamilies() const { return m_pangoFamilies; }
    // What the console says on a machine without a face for Chinese.
    static std::string missingChineseFaceLine();

private:
    std::string m_chineseFace;
    std::string m_pangoFamilies;
};

}
