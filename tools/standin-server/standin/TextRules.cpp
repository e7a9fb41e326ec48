#include "tools/standin-server/standin/TextRules.h"

#include <unicode/uchar.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <cstdint>

namespace standin {

namespace {

// True when `test` holds for a character of the UTF-8 text; a byte that does not decode
// is taken for U+FFFD, as a reader would see it.
template<typename Test>
bool anyCharacter(std::string_view text, Test test)
{
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    // Form values are a kilobyte at most; a longer text is judged on its first 2 GiB.
    auto length = static_cast<int32_t>(std::min<size_t>(text.size(), INT32_MAX));
    for (int32_t at = 0; at < length;) {
        UChar32 c;
        U8_NEXT(bytes, at, length, c);
        if (test(c < 0 ? 0xfffd : c))
            return true;
    }
    return false;
}

bool showsNothing(UChar32 c)
{
    // The properties are the Unicode Character Database's, as ICU carries them.
    return u_hasBinaryProperty(c, UCHAR_WHITE_SPACE) || u_hasBinaryProperty(c, UCHAR_DEFAULT_IGNORABLE_CODE_POINT)
        || u_charType(c) == U_CONTROL_CHAR;
}

bool endsLine(UChar32 c)
{
    switch (u_getIntPropertyValue(c, UCHAR_LINE_BREAK)) {
    case U_LB_MANDATORY_BREAK:
    case U_LB_CARRIAGE_RETURN:
    case U_LB_LINE_FEED:
    case U_LB_NEXT_LINE:
        return true;
    default:
        return false;
    }
}

}

bool TextRules::isBlank(std::string_view text)
{
    return !anyCharacter(text, [](UChar32 c) { return !showsNothing(c); });
}

bool TextRules::hasLineBreak(std::string_view text)
{
    return anyCharacter(text, endsLine);
}

}
