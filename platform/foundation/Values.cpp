/*
 * Turns the app's JSON values into numbers, truth values and display text by the platform's
 * reading rules. Numeric readings switch on the JSON type and read texts with two private scanners
 * that take only a leading number, and integer results pass through the saturating helpers.
 * Descriptions of arrays and objects are built by a Describer that indents four spaces per level,
 * stops at the reader's depth limit and stops writing at a megabyte.
 */
#include "platform/foundation/Values.h"

#include "platform/foundation/BoundedJson.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <limits>
#include <string_view>

namespace platform::Values {

namespace {

// Reads a text the way the platform's text type does for its numeric readings.
double parseLeadingDouble(const std::string& text)
{
    size_t i = 0;
    // Skips the six C white-space characters, then takes an optional sign, digits and a fraction;
    // a text with no digit, such as "." or "e5", reads as 0.
    while (i < text.size() && (text[i] == ' ' || text[i] == '\t' || text[i] == '\n' || text[i] == '\r' || text[i] == '\f' || text[i] == '\v'))
        ++i;
    size_t start = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t digits = 0;
    while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
        ++i;
        ++digits;
    }
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) {
            ++i;
            ++digits;
        }
    }
    if (digits == 0)
        return 0;
    // The exponent is kept only when a digit follows, so "1e" and "2e+x" read as 1 and 2, while "
    // -12.5e3x" reads as -12500.
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j]))) {
            while (j < text.size() && std::isdigit(static_cast<unsigned char>(text[j])))
                ++j;
            i = j;
        }
    }
    // Only the scanned span reaches strtod, so forms it would accept on its own, such as "inf",
    // "nan" or "0x1A", read as 0.
    std::string number = text.substr(start, i - start);
    return std::strtod(number.c_str(), nullptr);
}

std::int64_t parseLeadingInteger(const std::string& text)
{
    size_t i = 0;
    while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i])))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    std::int64_t value = 0;
    constexpr std::int64_t max = std::numeric_limits<std::int64_t>::max();
    // Stops at the first non-digit, so "12.9" reads as 12. The test keeps value * 10 + digit at or
    // below the maximum before computing it; past that, a positive text gives the maximum and a
    // negative one the minimum, as "-9223372036854775808" does.
    for (; i < text.size() && std::isdigit(static_cast<unsigned char>(text[i])); ++i) {
        int digit = text[i] - '0';
        if (value > (max - digit) / 10)
            return negative ? std::numeric_limits<std::int64_t>::min() : max;
        value = value * 10 + digit;
    }
    return negative ? -value : value;
}

}

std::int64_t saturatingInt64(double d)
{
    if (std::isnan(d))
        return 0;
    // 9223372036854775807.0 rounds to 2^63 as a double, so anything at or above it cannot fit;
    // below the bounds the cast truncates toward zero, so -2.7 gives -2.
    if (d >= 9223372036854775807.0)
        return std::numeric_limits<std::int64_t>::max();
    if (d <= -9223372036854775808.0)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

std::int32_t saturatingInt32(std::int64_t v)
{
    if (v > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (v < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(v);
}

std::int32_t saturatingInt32(double d) { return saturatingInt32(saturatingInt64(d)); }

std::int64_t integerValue(const Value& v)
{
    switch (v.type()) {
    case Value::value_t::number_integer:
        return v.get<std::int64_t>();
    case Value::value_t::number_unsigned: {
        auto u = v.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(u);
    }
    case Value::value_t::number_float:
        return saturatingInt64(v.get<double>());
    case Value::value_t::boolean:
        return v.get<bool>() ? 1 : 0;
    case Value::value_t::string:
        return parseLeadingInteger(v.get_ref<const std::string&>());
    default:
        // Any other type, such as null, an array or an object, reads as 0.
        return 0;
    }
}

std::int32_t intValue(const Value& v)
{
    // A text saturates from its 64-bit reading, so "3000000000" gives 2147483647.
    if (v.is_string())
        return saturatingInt32(parseLeadingInteger(v.get_ref<const std::string&>()));
    return saturatingInt32(integerValue(v));
}

double doubleValue(const Value& v)
{
    switch (v.type()) {
    case Value::value_t::number_integer:
    case Value::value_t::number_unsigned:
    case Value::value_t::number_float:
        return v.get<double>();
    case Value::value_t::boolean:
        return v.get<bool>() ? 1.0 : 0.0;
    case Value::value_t::string:
        return parseLeadingDouble(v.get_ref<const std::string&>());
    default:
        return 0;
    }
}

float floatValue(const Value& v) { return static_cast<float>(doubleValue(v)); }

bool boolValue(const Value& v)
{
    if (v.is_boolean())
        return v.get<bool>();
    if (v.is_string()) {
        // The platform's text reading: "Y", "y", "T", "t" or a non-zero number.
        const auto& s = v.get_ref<const std::string&>();
        size_t i = 0;
        while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i])))
            ++i;
        // After white space, a leading Y, y, T or t is true; otherwise the integer reading
        // decides, so " yes" and "2" are true while "0.5" and "no" are false.
        if (i < s.size() && (s[i] == 'Y' || s[i] == 'y' || s[i] == 'T' || s[i] == 't'))
            return true;
        return parseLeadingInteger(s) != 0;
    }
    // Numbers count when non-zero, so 0.5 is true; null, arrays and objects read as 0 and so are
    // false.
    return doubleValue(v) != 0;
}

std::int64_t integerValue(const OptionalValue& v) { return v ? integerValue(*v) : 0; }
std::int32_t intValue(const OptionalValue& v) { return v ? intValue(*v) : 0; }
double doubleValue(const OptionalValue& v) { return v ? doubleValue(*v) : 0; }
float floatValue(const OptionalValue& v) { return v ? floatValue(*v) : 0; }
bool boolValue(const OptionalValue& v) { return v ? boolValue(*v) : false; }

std::string format(const char* fmt, double d)
{
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, fmt, d);
    return buffer;
}

namespace {

std::string numberDescription(double d)
{
    if (std::isnan(d))
        return "nan";
    if (std::isinf(d))
        return d > 0 ? "inf" : "-inf";
    // The shortest text that reads back as the same number, as the platform prints it.
    for (int precision = 1; precision <= 17; ++precision) {
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%.*g", precision, d);
        // Keeps the first precision that reads back exactly: 12.5 fails as "1e+01" and "12", then
        // gives "12.5".
        if (std::strtod(buffer, nullptr) == d) {
            std::string text = buffer;
            // An exponent form of a whole number below 1e16 is printed in full, so 1e6 shows as
            // "1000000" rather than "1e+06", while 1e20 stays "1e+20".
            if (text.find('e') != std::string::npos && std::fabs(d) < 1e16 && d == std::floor(d)) {
                std::snprintf(buffer, sizeof buffer, "%.0f", d);
                text = buffer;
            }
            return text;
        }
    }
    return format("%.17g", d);
}

// A value's text may be logged whole, so a hostile one must not make it grow without
// bound: below the deepest level a reader accepts, a container is only "...", and the
// text stops at descriptionLimit bytes (padding alone would otherwise grow with the
// square of the depth).
constexpr std::size_t descriptionLimit = 1u << 20;
constexpr const char* cutMark = "...";

// Builds one description into m_out; once the limit is hit m_full is set, every later append is
// dropped and container loops stop early.
class Describer {
public:
    std::string take() { return std::move(m_out); }

    void describe(const Value& v, std::size_t depth)
    {
        switch (v.type()) {
        case Value::value_t::null:
            append("<null>");
            break;
        case Value::value_t::string:
            append(v.get_ref<const std::string&>());
            break;
        case Value::value_t::boolean:
            append(v.get<bool>() ? "1" : "0");
            break;
        case Value::value_t::number_integer:
            append(std::to_string(v.get<std::int64_t>()));
            break;
        case Value::value_t::number_unsigned:
            append(std::to_string(v.get<std::uint64_t>()));
            break;
        case Value::value_t::number_float:
            append(numberDescription(v.get<double>()));
            break;
        case Value::value_t::array:
        case Value::value_t::object:
            // The top value is depth 0, so containers at depths 0 to maximumDepth - 1 are written
            // out and deeper ones show as the cut mark.
            if (depth >= BoundedJson::maximumDepth)
                append(cutMark);
            else
                describeContainer(v, depth);
            break;
        default:
            append("(null)");
            break;
        }
    }

private:
    void describeContainer(const Value& v, std::size_t depth)
    {
        bool object = v.is_object();
        // An object gets one "key = value;" line per entry inside braces, an array one element per
        // line with commas inside parentheses; [1, 2] at depth 0 gives "(", "    1,", "    2" and
        // ")" on four lines.
        append(object ? "{\n" : "(\n");
        bool first = true;
        for (auto it = v.begin(); it != v.end() && !m_full; ++it) {
            if (!object && !first)
                append(",\n");
            first = false;
            pad(depth + 1);
            if (object) {
                append(it.key());
                append(" = ");
            }
            describe(it.value(), depth + 1);
            if (object)
                append(";\n");
        }
        if (!object)
            append("\n");
        pad(depth);
        append(object ? "}" : ")");
    }

    void pad(std::size_t depth)
    {
        // Containers go no deeper than the limit, and their elements one more.
        static const std::string spaces((BoundedJson::maximumDepth + 1) * 4, ' ');
        append(std::string_view(spaces).substr(0, depth * 4));
    }

    void append(std::string_view text)
    {
        if (m_full)
            return;
        // Appends whole while the total stays within descriptionLimit; the first text that would
        // pass it is cut to the room left.
        if (m_out.size() + text.size() <= descriptionLimit) {
            m_out += text;
            return;
        }
        // Cut on a character boundary, so that the text stays valid UTF-8.
        std::size_t room = descriptionLimit - m_out.size();
        // room is below text.size() here, as the text did not fit. Backing up over continuation
        // bytes lands on a lead byte: with room 2 and text "aé", whose é fills bytes 1 and 2, room
        // drops to 1 and only "a" is kept.
        while (room > 0 && (static_cast<unsigned char>(text[room]) & 0xC0) == 0x80)
            --room;
        m_out.append(text.substr(0, room));
        // The mark can take the text up to three bytes past the limit.
        m_out += cutMark;
        m_full = true;
    }

    std::string m_out;
    bool m_full { false };
};

}

std::string description(const Value& v)
{
    // A text alone is the caller's own and is given whole.
    if (v.is_string())
        return v.get<std::string>();
    Describer describer;
    describer.describe(v, 0);
    return describer.take();
}

std::string description(const OptionalValue& v) { return v ? description(*v) : std::string("(null)"); }

std::string shownText(const OptionalValue& v)
{
    if (!v || v->is_null())
        return {};
    return description(*v);
}

std::optional<std::string> stringValue(const OptionalValue& v)
{
    if (v && v->is_string())
        return v->get<std::string>();
    return std::nullopt;
}

bool isString(const OptionalValue& v) { return v && v->is_string(); }

OptionalValue fromString(const std::optional<std::string>& text)
{
    if (!text)
        return std::nullopt;
    return Value(*text);
}

}
