#include "platform/foundation/FontFamily.h"

#include "platform/foundation/Log.h"

#include <fontconfig/fontconfig.h>
#include <initializer_list>
#include <set>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// The face the screens were made with, from Debian's fonts-wqy-microhei.
constexpr const char* madeWithFace = "WenQuanYi Micro Hei";
// The language of the screens' text, as fontconfig names it.
constexpr const char* screenLanguage = "zh-cn";
// The Latin widths the screens were laid out for: fontconfig maps the name to an
// installed face of the same widths, else to its sans face.
constexpr const char* latinWidths = "Helvetica";

const FcChar8* fcText(const char* text) { return reinterpret_cast<const FcChar8*>(text); }

// A request for the families in order, for text of the language, with fontconfig's rules
// and defaults applied as they are for any match.
FcPattern* requestFor(std::initializer_list<const char*> families, const char* language)
{
    FcPattern* pattern = FcPatternCreate();
    for (const char* family : families)
        FcPatternAddString(pattern, FC_FAMILY, fcText(family));
    FcLangSet* languages = FcLangSetCreate();
    FcLangSetAdd(languages, fcText(language));
    FcPatternAddLangSet(pattern, FC_LANG, languages);
    FcLangSetDestroy(languages);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

std::string familyOf(FcPattern* font)
{
    FcChar8* family = nullptr;
    if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch)
        return {};
    return reinterpret_cast<const char*>(family);
}

bool coversChinese(FcPattern* font)
{
    FcLangSet* languages = nullptr;
    if (FcPatternGetLangSet(font, FC_LANG, 0, &languages) != FcResultMatch)
        return false;
    // A face made for the Chinese of another region (zh-tw) lacks at most a few of the
    // characters; drawing those few as boxes beats drawing every one so.
    return FcLangSetHasLang(languages, fcText(screenLanguage)) != FcLangDifferentLang;
}

// Whether nothing says a face is not sans: not monospace by its own spacing, and not
// filed under serif or monospace by fontconfig's configuration. A face's rules may come
// after the catch-all that files every family still without one under sans-serif, so
// any mention counts, not the first.
bool isSans(FcPattern* font, const std::string& family)
{
    int spacing = FC_PROPORTIONAL;
    if (FcPatternGetInteger(font, FC_SPACING, 0, &spacing) == FcResultMatch && spacing != FC_PROPORTIONAL)
        return false;
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, fcText(family.c_str()));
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

// The families a request names after fontconfig's rules: for a generic name, the faces
// the configuration puts under it for the request's language.
std::set<std::string> familiesNamedBy(FcPattern* request)
{
    std::set<std::string> named;
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(request, FC_FAMILY, i, &name) == FcResultMatch; ++i)
        named.insert(reinterpret_cast<const char*>(name));
    return named;
}

// The installed face for the screens' Latin letters; empty when there is no font at all.
std::string latinFace()
{
    FcPattern* request = requestFor({ latinWidths, "sans-serif" }, "en");
    FcResult result = FcResultNoMatch;
    FcPattern* font = FcFontMatch(nullptr, request, &result);
    FcPatternDestroy(request);
    std::string family = font ? familyOf(font) : std::string();
    if (font)
        FcPatternDestroy(font);
    return family;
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
    FcPattern* request = requestFor({ madeWithFace, "sans-serif" }, screenLanguage);
    std::set<std::string> namedSans = familiesNamedBy(request);
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, request, FcFalse, nullptr, &result);
    FcPatternDestroy(request);

    // Fontconfig's order, best first. A face draws the Latin letters as well only when
    // fontconfig's sans-serif for Chinese names it and nothing files it under serif or
    // monospace. The catch-all files a face that no rule names under sans-serif whatever
    // its letters look like, sans (Droid Sans Fallback, whose rule Debian leaves off) and
    // serif (cwTeX Ming; Noto Serif CJK, which its rules name under serif alone) alike:
    // such a face draws only the Chinese, taken before one filed under serif or monospace.
    FontFamily choice;
    std::string unnamedFace;
    std::string serifOrMonospaceFace;
    for (int i = 0; sorted && i < sorted->nfont && choice.m_chineseFace.empty(); ++i) {
        FcPattern* font = sorted->fonts[i];
        std::string family = coversChinese(font) ? familyOf(font) : std::string();
        if (family.empty())
            continue;
        bool sans = isSans(font, family);
        if (family == madeWithFace || (sans && namedSans.contains(family)))
            choice.m_chineseFace = family;
        else if (sans && unnamedFace.empty())
            unnamedFace = family;
        else if (!sans && serifOrMonospaceFace.empty())
            serifOrMonospaceFace = family;
    }
    if (sorted)
        FcFontSetDestroy(sorted);

    // Named faces, so that Pango takes each for what it is asked and not a face that a
    // generic name's rules would put first. A sans Chinese face goes first, its own Latin
    // letters fitting with it; any other draws only the Chinese.
    std::vector<std::string> order;
    if (!choice.m_chineseFace.empty())
        order = { choice.m_chineseFace, latinFace() };
    else {
        choice.m_chineseFace = unnamedFace.empty() ? serifOrMonospaceFace : unnamedFace;
        order = { latinFace(), choice.m_chineseFace };
    }
    for (const auto& family : order)
        if (!family.empty())
            choice.m_pangoFamilies += family + ",";
    choice.m_pangoFamilies += "sans-serif";
    return choice;
}

std::string FontFamily::missingChineseFaceLine()
{
    return "tallowick: no installed font covers Chinese, so Chinese text shows as boxes; "
           "install one, e.g. with `apt-get install fonts-wqy-microhei` (or fonts-noto-cjk)";
}

}
