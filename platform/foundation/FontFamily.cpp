#include "platform/foundation/FontFamily.h"

#include "platform/foundation/Log.h"

#include <fontconfig/fontconfig.h>
#include <string_view>

namespace platform {

namespace {

// The face the screens were made with, from Debian's fonts-wqy-microhei.
constexpr const char* madeWithFace = "WenQuanYi Micro Hei";
// The language of the screens' text, as fontconfig names it.
constexpr const char* screenLanguage = "zh-cn";
// Behind the Chinese face: the Latin widths the screens were laid out for (fontconfig
// maps the name to an installed face of the same widths), then any sans face.
constexpr const char* latinFamilies = "Helvetica,sans-serif";

const FcChar8* fcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

bool coversChinese(FcPattern* font)
{
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch)
        return false;
    // A face made for the Chinese of another region (zh-tw) lacks at most a few of the
    // characters; drawing those few as boxes beats drawing every one so.
    return FcLangSetHasLang(languages, fcText(screenLanguage)) != FcLangDifferentLang;
}

// Whether a face can stand in for the sans face the screens were made with: not
// monospace by its own spacing, and not filed under serif or monospace by fontconfig's
// configuration. A face's rules may come after the catch-all that files every family
// still without one under sans-serif, so any mention counts, not the first.
bool isSans(FcPattern* font, const FcChar8* family)
{
    int spacing = FC_PROPORTIONAL;
    if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch && spacing != FC_PROPORTIONAL)
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, family);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    bool sans = true;
    FcChar8* name = nullptr;
    for (int i = 0; sans && FcPatternGetString(pattern, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        std::string_view generic = reinterpret_cast<const char*>(name);
        sans = generic != "serif" && generic != "monospace";
    }
    FcPatternDestroy(pattern);
    return sans;
}

}

const FontFamily& FontFamily::shared()
{
    static const FontFamily choice = [] {
        FontFamily made = choose();
        if (made.m_chineseFace.empty())
            Log::write(missingChineseFaceLine());
        return made;
    }();
    return choice;
}

FontFamily FontFamily::choose()
{
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, fcText(madeWithFace));
    FcPatternAddString(pattern, FC_FAMILY, fcText("sans-serif"));
    FcLangSet* language = FcLangSetCreate();
    FcLangSetAdd(language, fcText(screenLanguage));
    FcPatternAddLangSet(pattern, FC_LANG, language);
    FcLangSetDestroy(language);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPatternDestroy(pattern);

    // Fontconfig's order, best first; a face it files under serif or monospace only when
    // no sans face covers Chinese.
    FontFamily choice;
    std::string firstCovering;
    for (int i = 0; sorted && i < sorted->nfont && choice.m_chineseFace.empty(); ++i) {
        FcChar8* family = nullptr;
        if (!coversChinese(sorted->fonts[i]) || FcPatternGetString(sorted->fonts[i], FC_FAMILY, 0, &family) != FcResultMatch)
            continue;
        std::string name = reinterpret_cast<const char*>(family);
        if (name == madeWithFace || isSans(sorted->fonts[i], family))
            choice.m_chineseFace = name;
        else if (firstCovering.empty())
            firstCovering = name;
    }
    if (sorted)
        FcFontSetDestroy(sorted);
    if (choice.m_chineseFace.empty())
        choice.m_chineseFace = firstCovering;
    choice.m_pangoFamilies = choice.m_chineseFace.empty() ? latinFamilies : choice.m_chineseFace + "," + latinFamilies;
    return choice;
}

std::string FontFamily::missingChineseFaceLine()
{
    return "tallowick: no installed font covers Chinese, so Chinese text shows as boxes; "
           "install one, e.g. with `apt-get install fonts-wqy-microhei` (or fonts-noto-cjk)";
}

}
