#include "support/MyTool.h"

#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Font.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/Text.h"
#include "platform/foundation/UserDefaults.h"

#include <cmath>
#include <cstdio>

using namespace platform;

void MyTool::saveObject(const OptionalValue& object, const std::string& key)
{
    auto& defaults = UserDefaults::standard();
    defaults.setObject(key, object);
    // A failed save is told by the save, and the value stays in memory for this run.
    defaults.synchronize();
}

OptionalValue MyTool::getObjectForKey(const std::string& key) { return UserDefaults::standard().objectForKey(key); }

void MyTool::removeObjectForKey(const std::string& key)
{
    auto& defaults = UserDefaults::standard();
    defaults.removeObject(key);
    // Keys are removed by a logout: one that stays on disk (the phone number, the payout
    // account) is back at the next start, so the user hears that the logout did not
    // take it away. Each key has its own save, and any later save that goes through
    // writes the whole file without it: the line says no more than that.
    if (!defaults.synchronize())
        Log::write("tallowick: cannot remove " + key + " from " + defaults.filePath() + ": the file may hold it until a later save goes through");
}

bool MyTool::isEmpty(const OptionalValue& object)
{
    if (!object)
        return true;
    std::string text = object->is_string() ? object->get<std::string>() : Values::description(*object);
    if (text.empty() || Text::trimWhitespaceAndNewlines(text).empty())
        return true;
    return text == "(null)" || text == "(null)(null)" || text == "<null>";
}

bool MyTool::validateMobile(const std::string& text)
{
    auto units = Text::toUtf16(text);
    return units.size() == 11 && units[0] == u'1';
}

float MyTool::stringHeightWithString(const std::string& text, double size, double maxWidth)
{
    auto measured = TextMeasurer::boundingSize(Text::trimWhitespaceAndNewlines(text), Font::systemFont(size), maxWidth, 0);
    return static_cast<float>(std::ceil(measured.height));
}

float MyTool::stringWidthWithString(const std::string& text, double size)
{
    auto measured = TextMeasurer::boundingSize(Text::trimWhitespaceAndNewlines(text), Font::systemFont(size), 0, 40);
    return static_cast<float>(std::ceil(measured.width));
}

std::string MyTool::getCurrentTime() { return DateFormat::format(DateFormat::now(), "yyyy-MM-dd HH:mm:ss"); }

bool MyTool::JudgeWithString(const std::string& text)
{
    return text.find_first_not_of("0123456789.") == std::string::npos;
}

namespace {

// A text too short to hold the masked range comes back as it is rather than failing.
std::string mask(const std::string& text, std::size_t location, std::size_t length)
{
    if (Text::length(text) < location + length)
        return text;
    return Text::replace(text, location, length, std::string(length, '*'));
}

bool isDigit(char16_t c) { return c >= u'0' && c <= u'9'; }

}

std::string MyTool::phoneNumToAsterisk(const std::string& text) { return mask(text, 3, 4); }

std::string MyTool::idCardToAsterisk(const std::string& text) { return mask(text, 4, 10); }

bool MyTool::validateEmail(const std::string& text)
{
    // The whole text must match [A-Z0-9a-z._%+-]+@[A-Za-z0-9.-]+\.[A-Za-z]{2,4}. Neither
    // class holds "@", so the text splits at its only "@"; checked by hand in one pass
    // so that no input length can exhaust a backtracking matcher.
    auto at = text.find('@');
    if (at == std::string::npos || at == 0 || text.find('@', at + 1) != std::string::npos)
        return false;
    auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    auto isLetterOrDigit = [&](char c) { return isLetter(c) || (c >= '0' && c <= '9'); };
    for (std::size_t i = 0; i < at; ++i) {
        char c = text[i];
        if (!isLetterOrDigit(c) && c != '.' && c != '_' && c != '%' && c != '+' && c != '-')
            return false;
    }
    std::string domain = text.substr(at + 1);
    for (char c : domain)
        if (!isLetterOrDigit(c) && c != '.' && c != '-')
            return false;
    // The ending: a point, 2 to 4 letters, and at least one character before the point.
    std::size_t letters = 0;
    while (letters < domain.size() && isLetter(domain[domain.size() - 1 - letters]))
        ++letters;
    for (std::size_t n = 2; n <= 4 && n <= letters; ++n) {
        std::size_t point = domain.size() - n - 1;
        if (domain.size() >= n + 2 && domain[point] == '.')
            return true;
    }
    return false;
}

bool MyTool::validateIdCard(const std::string& text)
{
    static const int weights[17] = { 7, 9, 10, 5, 8, 4, 2, 1, 6, 3, 7, 9, 10, 5, 8, 4, 2 };
    static const char16_t checks[] = u"10X98765432";
    auto checkCharacter = [](const std::u16string& digits) {
        int sum = 0;
        for (int i = 0; i < 17; ++i)
            sum += (digits[static_cast<std::size_t>(i)] - u'0') * weights[i];
        return checks[sum % 11];
    };

    std::u16string number = Text::toUtf16(text);
    if (number.size() != 15 && number.size() != 18)
        return false;
    for (std::size_t i = 0; i < 17 && i < number.size(); ++i)
        if (!isDigit(number[i]))
            return false;
    if (number.size() == 15) {
        number.insert(6, u"19");
        number += checkCharacter(number);
    }
    std::string widened = Text::fromUtf16(number);
    if (!areaCode(getStringWithRange(widened, 0, 2)))
        return false;
    int year = Values::intValue(Value(getStringWithRange(widened, 6, 4)));
    int month = Values::intValue(Value(getStringWithRange(widened, 10, 2)));
    int day = Values::intValue(Value(getStringWithRange(widened, 12, 2)));
    char date[64];
    std::snprintf(date, sizeof date, "%d-%d-%d 12:01:01", year, month, day);
    if (!DateFormat::parse(date, "yyyy-MM-dd HH:mm:ss"))
        return false;
    return number[17] == checkCharacter(number);
}

std::string MyTool::getStringWithRange(const std::string& text, std::size_t location, std::size_t length)
{
    return Text::substring(text, location, length);
}

bool MyTool::areaCode(const std::string& code)
{
    static const char* const codes[] = { "11", "12", "13", "14", "15", "21", "22", "23", "31", "32", "33", "34", "35",
        "36", "37", "41", "42", "43", "44", "45", "46", "50", "51", "52", "53", "54", "61", "62", "63", "64", "65", "71",
        "81", "82", "91" };
    for (const char* c : codes)
        if (code == c)
            return true;
    return false;
}
