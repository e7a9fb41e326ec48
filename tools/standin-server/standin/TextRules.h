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

    // Nothing a reader would see: only white space (Unicode's, line ends included),
    // characters that show nothing by default (zero-width spaces and joiners, the byte
    // order mark, soft hyphens, direction marks and overrides, Hangul fillers) and
    // control characters, in a text that is known to be UTF-8. The empty text is blank.
    static bool isBlank(std::string_view text);

    // A character that ends a line (LF, CR, VT, FF, NEL, the line and paragraph
    // separators) anywhere in a text that is known to be UTF-8.
    static bool hasLineBreak(std::string_view text);

    static bool hasCharacters(std::string_view text, size_t low, size_t high)
    {
        size_t count = characterCount(text);
        return count >= low && count <= high;
    }
};

}
