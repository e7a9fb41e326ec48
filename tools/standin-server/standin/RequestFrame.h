#pragma once

#include <map>
#include <string>
#include <string_view>

namespace standin {

using FormFields = std::map<std::string, std::string, std::less<>>;

// The fields of one request, or why the request was refused. A refused
// request never reaches an action.
// The field's text; empty when it is missing.
inline std::string fieldText(const FormFields& fields, std::string_view key)
{
    auto it = fields.find(key);
    return it == fields.end() ? std::string() : it->second;
}

struct DecodedForm {
    FormFields fields;
    std::string problem; // empty when the fields are usable

    std::string text(std::string_view key) const { return fieldText(fields, key); }
};

// Decodes and checks the frame that the app puts on every request: `uuid`,
// `v`, `t` (14 digits), `c` ("apple") and `h`, the upper-case hexadecimal
// MD5 of uuid + v + t.
class RequestFrame {
public:
    static constexpr size_t maxFields = 32;
    static constexpr size_t maxKeyBytes = 64;
    static constexpr size_t maxValueBytes = 1024;

    static DecodedForm decodeForm(std::string_view body);
    // Empty when the frame is sound, else the reason it is not.
    static std::string check(const FormFields& fields);

    static std::string md5Hex(std::string_view text);
    static bool isUtf8(std::string_view text);
};

}
