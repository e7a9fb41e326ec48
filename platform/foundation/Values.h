#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace platform {

// The "any value" of the app: what a reply, a user default or an archive holds.
using Value = nlohmann::json;
// A value that may be nothing at all ("nil"), which is not the same as a JSON null.
using OptionalValue = std::optional<Value>;

// The readings the platform's number and text types give of a value. A text is read
// like a C number: leading white space, a sign, digits up to the first non-digit;
// anything unreadable is 0. Integer readings saturate instead of overflowing.
namespace Values {

std::int64_t integerValue(const Value&);
std::int32_t intValue(const Value&);
double doubleValue(const Value&);
float floatValue(const Value&);
bool boolValue(const Value&);

std::int64_t integerValue(const OptionalValue&);
std::int32_t intValue(const OptionalValue&);
double doubleValue(const OptionalValue&);
float floatValue(const OptionalValue&);
bool boolValue(const OptionalValue&);

// Number conversions that never hit undefined behaviour on huge, infinite or NaN input.
std::int64_t saturatingInt64(double);
std::int32_t saturatingInt32(double);
std::int32_t saturatingInt32(std::int64_t);

// The text a "%@" format gives: a text as it is, 12.50 as "12.5", true as "1",
// JSON null as "<null>", nothing as "(null)". An array or object is bounded, as it may
// come from outside and be logged: deeper than BoundedJson reads, a container shows as
// "...", and the whole text is cut with "..." after a megabyte.
std::string description(const Value&);
std::string description(const OptionalValue&);
// The text a label shows for a value: its "%@" text, but nothing and JSON null show
// as an empty text rather than "(null)" or "<null>".
std::string shownText(const OptionalValue&);

// The text reading of a number with the given printf format, e.g. ("%.2f", 3) -> "3.00".
std::string format(const char* fmt, double);

// A text value, or nothing when the value is not a text.
std::optional<std::string> stringValue(const OptionalValue&);
bool isString(const OptionalValue&);
// The other way: a text as a value, nothing as nothing.
OptionalValue fromString(const std::optional<std::string>&);

}

}
