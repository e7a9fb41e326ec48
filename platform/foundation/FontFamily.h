#pragma once

#include <string>

namespace platform {

// The installed faces every text of the app is measured and drawn with, asked of
// fontconfig once per process. The screens were made with WenQuanYi Micro Hei; where it
// is not installed, another face that covers Chinese takes its place, one fontconfig
// names as sans where there is one, and the Latin letters it lacks come from a face of
// Helvetica's widths where one is installed, so labels laid out for those widths keep
// their text. Any other face draws only the Chinese.
class FontFamily {
public:
    // The choice of this process. The first call makes it and, when no installed face
    // covers Chinese, says so once on the console.
    static const FontFamily& shared();

    // The family list of a Pango font description.
    const std::string& pangoFamilies() const { return m_pangoFamilies; }

private:
    static FontFamily choose();
    static std::string missingChineseFaceLine();

    std::string m_chineseFace; // empty: no installed face covers Chinese
    std::string m_pangoFamilies;
};

}
