/*
 * Provides UTF-8 string helpers whose positions and lengths are counted in UTF-16 code units. Text
 * is decoded to code points, converted to UTF-16 for indexing, and converted back. The anonymous
 * helpers decode and encode single code points and classify Unicode whitespace, and malformed
 * input becomes U+FFFD rather than failing. Case mapping, prefix tests, splitting and percent
 * coding work on raw bytes and know only ASCII.
 */
#include "platform/foundation/Text.h"

#include <algorithm>
#include <cctype>
#include <cstdint>

namespace platform::Text {

namespace {

// Decodes one code point; malformed bytes become U+FFFD and advance by one.
char32_t decode(const std::string& s, std::size_t& i)
{
    auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        ++i;
        return c;
    }
    // The lead byte fixes how many continuation bytes follow. Bytes 0x80–0xC1 and 0xF5 and above
    // cannot start a sequence here, so they yield U+FFFD.
    int extra = (c >= 0xC2 && c < 0xE0) ? 1 : (c >= 0xE0 && c < 0xF0) ? 2 : (c >= 0xF0 && c < 0xF5) ? 3 : -1;
    // A sequence cut off by the end of the string is rejected before any continuation byte is
    // read.
    if (extra < 0 || i + static_cast<std::size_t>(extra) >= s.size()) {
        ++i;
        return 0xFFFD;
    }
    // The mask keeps the lead byte's payload bits. For 0xE2, extra is 2 and the mask is 0x0F,
    // leaving 0x2.
    char32_t cp = c & (0x3F >> extra);
    for (int k = 1; k <= extra; ++k) {
        auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) {
            // Only the lead byte is consumed, so the next byte is decoded on its own.
            ++i;
            return 0xFFFD;
        }
        cp = (cp << 6) | (cc & 0x3F);
    }
    i += static_cast<std::size_t>(extra) + 1;
    // Surrogates and values above U+10FFFF are replaced, but the whole sequence is still consumed.
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return 0xFFFD;
    return cp;
}

void encode(char32_t cp, std::string& out)
{
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool isUnicodeSpace(char32_t c)
{
    switch (c) {
    case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
    case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
        return true;
    default:
        return c >= 0x2000 && c <= 0x200A;
    }
}

}

std::u16string toUtf16(const std::string& utf8)
{
    std::u16string out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = decode(utf8, i);
        // A code point above the BMP becomes a surrogate pair. For U+1F600, subtracting 0x10000
        // gives 0xF600, which splits into 0xD83D and 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

std::string fromUtf16(const std::u16string& utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        char32_t c = utf16[i];
        if (c >= 0xD800 && c <= 0xDBFF) {
            if (i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
                encode(0x10000 + ((c - 0xD800) << 10) + (utf16[i + 1] - 0xDC00), out);
                ++i;
            }
            continue; // a lone half of a pair has no character of its own
        }
        // A low surrogate with no high one before it is dropped in the same way.
        if (c >= 0xDC00 && c <= 0xDFFF)
            continue;
        encode(c, out);
    }
    return out;
}

// For example, "é" counts 1 and U+1F600 counts 2, though their UTF-8 sizes are 2 and 4.
std::size_t length(const std::string& text) { return toUtf16(text).size(); }

std::string substring(const std::string& text, std::size_t location, std::size_t len)
{
    auto units = toUtf16(text);
    // A location at or past the end yields an empty string, and an over-long length is clipped to
    // what remains.
    if (location >= units.size())
        return {};
    len = std::min(len, units.size() - location);
    // A cut through a surrogate pair drops the broken half. For the text a, U+1F600, b (units a,
    // D83D, DE00, b), substring(text, 1, 1) returns an empty string.
    return fromUtf16(units.substr(location, len));
}

std::string substringFrom(const std::string& text, std::size_t location) { return substring(text, location, static_cast<std::size_t>(-1)); }
std::string substringTo(const std::string& text, std::size_t location) { return substring(text, 0, location); }

std::string replace(const std::string& text, std::size_t location, std::size_t len, const std::string& with)
{
    auto units = toUtf16(text);
    // An out-of-range location is clamped, so the replacement is appended at the end.
    if (location > units.size())
        location = units.size();
    len = std::min(len, units.size() - location);
    units.replace(location, len, toUtf16(with));
    return fromUtf16(units);
}

TextRange rangeOf(const std::string& text, const std::string& needle)
{
    // An empty needle is never found, whereas std::string::find would match it at 0.
    if (needle.empty())
        return { TextRange::notFound, 0 };
    auto units = toUtf16(text);
    auto n = toUtf16(needle);
    auto at = units.find(n);
    if (at == std::u16string::npos)
        return { TextRange::notFound, 0 };
    return { at, n.size() };
}

bool contains(const std::string& text, const std::string& needle) { return !needle.empty() && text.find(needle) != std::string::npos; }

std::string trimWhitespaceAndNewlines(const std::string& text)
{
    std::u32string cps;
    // Working on code points lets spaces such as U+3000 be trimmed. Malformed bytes come back as
    // U+FFFD.
    for (std::size_t i = 0; i < text.size();)
        cps += decode(text, i);
    std::size_t begin = 0, end = cps.size();
    while (begin < end && isUnicodeSpace(cps[begin]))
        ++begin;
    while (end > begin && isUnicodeSpace(cps[end - 1]))
        --end;
    std::string out;
    for (std::size_t i = begin; i < end; ++i)
        encode(cps[i], out);
    return out;
}

std::vector<std::string> characters(const std::string& text)
{
    std::vector<std::string> list;
    for (std::size_t at = 0; at < text.size();) {
        auto lead = static_cast<unsigned char>(text[at]);
        // The chunk size comes from the lead byte alone, without checking continuation bytes. A
        // stray continuation byte stands as its own one-byte chunk, and substr shortens a chunk
        // cut off at the end.
        std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
        list.push_back(text.substr(at, length));
        at += length;
    }
    return list;
}

bool isAscii(const std::string& text)
{
    return std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

std::string toAscii(const std::string& text)
{
    // Latin-1 letters with a base letter; everything else outside ASCII is dropped.
    static const char* latin1 = "AAAAAAACEEEEIIIIDNOOOOOxOUUUUYTsaaaaaaaceeeeiiiidnooooo/ouuuuyty";
    std::string out;
    for (std::size_t i = 0; i < text.size();) {
        char32_t cp = decode(text, i);
        // Code points U+00C0–U+00FF are looked up at cp − 0xC0. Entries 'x' and '/' are dropped.
        if (cp < 0x80)
            out += static_cast<char>(cp);
        else if (cp >= 0xC0 && cp <= 0xFF && latin1[cp - 0xC0] != 'x' && latin1[cp - 0xC0] != '/')
            out += latin1[cp - 0xC0];
    }
    return out;
}

std::string percentEncode(const std::string& text)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (unsigned char c : text) {
        // ASCII only, whatever the C locale says is a letter.
        bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' || c == '~';
        if (unreserved) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            // Each byte becomes two uppercase hex digits, so a space is %20 and the UTF-8 bytes of
            // é become %C3%A9.
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

std::string percentDecode(const std::string& text)
{
    auto hexValue = [](char c) -> int {
        if (c >= '0' && c <= '9') return c - '0';
        if (c >= 'a' && c <= 'f') return c - 'a' + 10;
        if (c >= 'A' && c <= 'F') return c - 'A' + 10;
        return -1;
    };
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        // A '%' not followed by two hex digits is kept as it is, so "%4" and "%zz" pass through
        // unchanged.
        if (text[i] == '%' && i + 2 < text.size() && hexValue(text[i + 1]) >= 0 && hexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(hexValue(text[i + 1]) * 16 + hexValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string replaceAll(std::string text, const std::string& what, const std::string& with)
{
    if (what.empty())
        return text;
    std::size_t at = 0;
    while ((at = text.find(what, at)) != std::string::npos) {
        text.replace(at, what.size(), with);
        // Searching resumes after the inserted text, so the replacement is not rescanned:
        // replaceAll("aa", "a", "ab") gives "abab".
        at += with.size();
    }
    return text;
}

std::vector<std::string> componentsSeparatedByString(const std::string& text, const std::string& separator)
{
    if (separator.empty())
        return { text };
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        auto end = text.find(separator, start);
        if (end == std::string::npos) {
            // The remainder after the last separator is always pushed. So "a,,b" split on ","
            // gives "a", "", "b", and an empty text gives one empty piece.
            pieces.push_back(text.substr(start));
            return pieces;
        }
        pieces.push_back(text.substr(start, end - start));
        start = end + separator.size();
    }
}

std::string lowercase(std::string text)
{
    // Only ASCII letters change, and bytes of multibyte characters are left alone.
    for (auto& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

std::string uppercase(std::string text)
{
    for (auto& c : text)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return text;
}

// compare clamps the count to the text's length, and the size check then rejects a text shorter
// than the prefix.
bool hasPrefix(const std::string& text, const std::string& prefix) { return text.compare(0, prefix.size(), prefix) == 0 && text.size() >= prefix.size(); }
bool hasSuffix(const std::string& text, const std::string& suffix) { return text.size() >= suffix.size() && text.compare(text.size() - suffix.size(), suffix.size(), suffix) == 0; }

}
