#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace platform {

// A location and length in UTF-16 code units, as the platform's text type counts.
struct TextRange {
    std::size_t location { 0 };
    std::size_t length { 0 };
    static constexpr std::size_t notFound = static_cast<std::size_t>(-1);
    bool found() const { return location != notFound; }
};

// Text helpers over UTF-8 strings that count and index in UTF-16 code units. Every
// operation clamps to the text's end: none reads past it. A cut through a surrogate
// pair keeps the whole character on neither side (it is dropped), so results are
// always valid UTF-8.
namespace Text {

std::u16string toUtf16(const std::string& utf8);
std::string fromUtf16(const std::u16string& utf16);

std::size_t length(const std::string& text);
// The characters one by one, each as its whole UTF-8 sequence (a broken sequence at the
// end as far as it goes, a stray continuation byte alone).
std::vector<std::string> characters(const std::string& text);
std::string substring(const std::string& text, std::size_t location, std::size_t length);
std::string substringFrom(const std::string& text, std::size_t location);
std::string substringTo(const std::string& text, std::size_t location);
std::string replace(const std::string& text, std::size_t location, std::size_t length, const std::string& with);
// Where `needle` first stands in `text`, in UTF-16 units.
TextRange rangeOf(const std::string& text, const std::string& needle);
bool contains(const std::string& text, const std::string& needle);

// Removes white space and line ends (Unicode's, not only ASCII) from both ends.
std::string trimWhitespaceAndNewlines(const std::string& text);
bool isAscii(const std::string& text);
// Plain ASCII form: accents dropped where the letter has a base form, anything else
// without an ASCII form removed.
std::string toAscii(const std::string& text);
// Percent-encodes every byte except RFC 3986's unreserved characters.
std::string percentEncode(const std::string& text);
std::string percentDecode(const std::string& text);
std::string replaceAll(std::string text, const std::string& what, const std::string& with);
// The pieces between the separators, empty ones included: "a;;b" gives "a", "" and "b",
// and a text without the separator (or an empty separator) gives the text alone.
std::vector<std::string> componentsSeparatedByString(const std::string& text, const std::string& separator);
std::string lowercase(std::string text);
std::string uppercase(std::string text);
bool hasPrefix(const std::string& text, const std::string& prefix);
bool hasSuffix(const std::string& text, const std::string& suffix);

}

}
