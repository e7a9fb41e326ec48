/*
 * Turns a form-encoded request body into a map of fields, then checks the frame fields the app
 * adds to every request. decodeForm splits on '&' and percent-decodes each key and value. It
 * refuses the whole body at the first bad pair and gives the reason in problem. check needs uuid,
 * v, t, c and h in that map, and compares h with md5Hex of uuid, v and t joined. In both, the
 * first rule that fails decides the single reason reported.
 */
#include "tools/standin-server/standin/RequestFrame.h"

#include "tools/standin-server/standin/TextRules.h"

#include <openssl/evp.h>

namespace standin {

namespace {

// Percent-decoding of one key or value; "+" is a space as in any HTML form.
bool percentDecode(std::string_view in, std::string& out)
{
    out.clear();
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        char c = in[i];
        if (c == '+') {
            out.push_back(' ');
        } else if (c == '%') {
            // A '%' needs two more characters after it. "%4" at the end gives i + 2 == size and is
            // refused, while "%4A" is decoded.
            if (i + 2 >= in.size())
                return false;
            int high = TextRules::hexDigitValue(in[i + 1]);
            int low = TextRules::hexDigitValue(in[i + 2]);
            if (high < 0 || low < 0)
                return false;
            // Two hex digits make one byte: "%4A" gives 4 * 16 + 10 = 74, the letter J. The
            // decoded byte can be any value, so the callers validate the result afterwards.
            out.push_back(static_cast<char>(high * 16 + low));
            i += 2;
        } else {
            out.push_back(c);
        }
    }
    return true;
}

// Applied after decoding, so an escaped key such as %41 passes as A.
bool isKeyCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

// Control characters other than tab and line breaks have no place in any field.
bool hasStrayControl(std::string_view text)
{
    for (unsigned char c : text) {
        if ((c < 0x20 && c != '\t' && c != '\n' && c != '\r') || c == 0x7f)
            return true;
    }
    return false;
}

bool isDigits(std::string_view text)
{
    for (char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

bool isDeviceIdentifier(std::string_view text)
{
    // Exactly 36 characters, with '-' at positions 8, 13, 18 and 23 and a hex digit everywhere
    // else.
    if (text.size() != 36)
        return false;
    for (size_t i = 0; i < text.size(); ++i) {
        bool dash = i == 8 || i == 13 || i == 18 || i == 23;
        if (dash ? text[i] != '-' : TextRules::hexDigitValue(text[i]) < 0)
            return false;
    }
    return true;
}

const std::string* find(const FormFields& fields, std::string_view key)
{
    auto it = fields.find(key);
    return it == fields.end() ? nullptr : &it->second;
}

}

bool RequestFrame::isUtf8(std::string_view text)
{
    size_t i = 0;
    while (i < text.size()) {
        auto c = static_cast<unsigned char>(text[i]);
        size_t length;
        unsigned int codePoint;
        if (c < 0x80) {
            ++i;
            continue;
        } else if (c >= 0xc2 && c <= 0xdf) {
            length = 2;
            codePoint = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            length = 3;
            codePoint = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            length = 4;
            codePoint = c & 0x07;
        } else {
            return false;
        }
        // A sequence cut short by the end of the text is refused rather than read past the end.
        if (i + length > text.size())
            return false;
        for (size_t k = 1; k < length; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xc0) != 0x80)
                return false;
            // Each continuation byte adds six bits: E2 82 AC gives 0x2, then 0x82, then 0x20AC,
            // which passes the checks below.
            codePoint = (codePoint << 6) | (next & 0x3f);
        }
        // Overlong forms, surrogates and values past U+10FFFF are not UTF-8.
        if ((length == 3 && codePoint < 0x800) || (length == 4 && (codePoint < 0x10000 || codePoint > 0x10ffff))
            || (codePoint >= 0xd800 && codePoint <= 0xdfff))
            return false;
        i += length;
    }
    return true;
}

DecodedForm RequestFrame::decodeForm(std::string_view body)
{
    DecodedForm result;
    // Refused outright, so check never sees an empty field map from a blank body.
    if (body.empty()) {
        result.problem = "empty body";
        return result;
    }
    size_t start = 0;
    // Runs while start is at most the size, so the last pair is read even with no '&' after it.
    // start then becomes size + 1 and the loop stops.
    while (start <= body.size()) {
        size_t end = body.find('&', start);
        if (end == std::string_view::npos)
            end = body.size();
        std::string_view pair = body.substr(start, end - start);
        start = end + 1;
        // Empty pairs from "&&" or a trailing '&' are skipped and do not count toward maxFields.
        if (pair.empty())
            continue;
        // Checked before each new pair: up to maxFields pairs are kept, and the next non-empty
        // pair refuses the whole body.
        if (result.fields.size() == maxFields) {
            result.problem = "too many fields";
            return result;
        }
        size_t equals = pair.find('=');
        std::string_view rawKey = pair.substr(0, equals);
        // A pair without '=' is a key with an empty value.
        std::string_view rawValue = equals == std::string_view::npos ? std::string_view() : pair.substr(equals + 1);
        std::string key;
        std::string value;
        if (!percentDecode(rawKey, key) || !percentDecode(rawValue, value)) {
            result.problem = "bad percent escape";
            return result;
        }
        // The limits apply to the decoded key, which is the name the actions look up.
        if (key.empty() || key.size() > maxKeyBytes) {
            result.problem = "bad field name";
            return result;
        }
        for (char c : key) {
            if (!isKeyCharacter(c)) {
                result.problem = "bad field name";
                return result;
            }
        }
        if (value.size() > maxValueBytes) {
            result.problem = "field " + key + " too long";
            return result;
        }
        // Tab, CR and LF are the only control characters a value may hold. Keys need no such
        // check, since isKeyCharacter allows only ASCII letters, digits and underscore.
        if (!isUtf8(value) || hasStrayControl(value)) {
            result.problem = "field " + key + " is not clean UTF-8 text";
            return result;
        }
        // A repeated key refuses the body instead of letting one of its values win.
        if (!result.fields.emplace(std::move(key), std::move(value)).second) {
            result.problem = "a field appears twice";
            return result;
        }
    }
    return result;
}

std::string RequestFrame::check(const FormFields& fields)
{
    const std::string* uuid = find(fields, "uuid");
    const std::string* version = find(fields, "v");
    const std::string* time = find(fields, "t");
    const std::string* client = find(fields, "c");
    const std::string* digest = find(fields, "h");
    if (!uuid || !version || !time || !client || !digest)
        return "frame field missing";
    if (*client != "apple")
        return "bad c";
    if (time->size() != 14 || !isDigits(*time))
        return "bad t";
    if (!isDeviceIdentifier(*uuid))
        return "bad uuid";
    if (version->empty() || version->size() > 32)
        return "bad v";
    // md5Hex writes upper-case hex, so a lower-case digest is refused as bad h.
    if (*digest != md5Hex(*uuid + *version + *time))
        return "bad h";
    return {};
}

std::string RequestFrame::md5Hex(std::string_view text)
{
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    // MD5 gives 16 bytes, so length becomes 16 and the result has 32 characters.
    EVP_Digest(text.data(), text.size(), digest, &length, EVP_md5(), nullptr);
    static const char* digits = "0123456789ABCDEF";
    std::string hex;
    for (unsigned int i = 0; i < length; ++i) {
        hex.push_back(digits[digest[i] >> 4]);
        hex.push_back(digits[digest[i] & 0x0f]);
    }
    return hex;
}

}
