#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace standin {

class TextRules {
public:
    // The app's account: 11 digits, the first "1".
    static bool isPhoneNumber(std::string_view text)
    {
        return text.size() == 11 && text.front() == '1' && isDecimalNumber(text);
    }

    // One to 18 decimal digits and nothing else: no sign, exponent or trailing bytes.
    static bool isDecimalNumber(std::string_view text)
    {
        if (text.empty() || text.size() > 18)
            return false;
        for (char c : text) {
            if (c < '0' || c > '9')
                return false;
        }
        return true;
    }

    // Characters of a text that is known to be UTF-8.
    static size_t characterCount(std::string_view text)
    {
        size_t count = 0;
        for (unsigned char c : text) {
            if ((c & 0xc0) != 0x80)
                ++count;
        }
        return count;
    }

    // The value of a hexadecimal digit of either case; -1 for any other character.
    static int hexDigitValue(char c)
    {
        if (c >= '0' && c <= '9')
            return c - '0';
        if (c >= 'A' && c <= 'F')
            return c - 'A' + 10;
        if (c >= 'a' && c <= 'f')
            return c - 'a' + 10;
        return -1;
    }

    // The text with everything but the unreserved characters of a URL as %XX.
    static std::string percentEncoded(std::string_view text)
    {
        static const char* digits = "0123456789ABCDEF";
        std::string out;
        for (unsigned char c : text) {
            bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
                || c == '_' || c == '~';
            if (unreserved) {
                out.push_back(static_cast<char>(c));
            } else {
                out.push_back('%');
                out.push_back(digits[c >> 4]);
                out.push_back(digits[c & 0x0f]);
            }
        }
        return out;
    }

    // Nothing but white space and line ends, Unicode's (no-break and ideographic spaces
    // too), in a text that is known to be UTF-8.
    static bool isBlank(std::string_view text)
    {
        for (size_t i = 0; i < text.size();) {
            if (!isSpace(nextCodePoint(text, i)))
                return false;
        }
        return true;
    }

    static bool hasCharacters(std::string_view text, size_t low, size_t high)
    {
        size_t count = characterCount(text);
        return count >= low && count <= high;
    }

private:
    static bool isSpace(char32_t c)
    {
        switch (c) {
        case 0x09: case 0x0a: case 0x0b: case 0x0c: case 0x0d: case 0x20: case 0x85: case 0xa0:
        case 0x1680: case 0x2028: case 0x2029: case 0x202f: case 0x205f: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200a;
        }
    }

    // The code point at `at`, which moves past it.
    static char32_t nextCodePoint(std::string_view text, size_t& at)
    {
        auto lead = static_cast<unsigned char>(text[at++]);
        size_t more = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
        char32_t c = more == 0 ? lead : lead & (0x3f >> more);
        for (; more > 0 && at < text.size(); --more)
            c = (c << 6) | (static_cast<unsigned char>(text[at++]) & 0x3f);
        return c;
    }
};

}
