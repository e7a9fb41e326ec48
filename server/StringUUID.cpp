/*
 * Gives the text helpers, built on the platform's environment, date and crypto services.
 */
#include "server/StringUUID.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/Crypto.h"
#include "platform/foundation/DateFormat.h"
#include "platform/foundation/Text.h"

using namespace platform;

std::string StringUUID::version() { return AppEnvironment::shared().bundle().shortVersion; }

std::string StringUUID::time() { return DateFormat::format(DateFormat::now(), "yyyyMMddHHmmss"); }

std::string StringUUID::stringToMD5(const std::string& text)
{
    // The digest is of the text as a C string: a NUL ends it.
    return Crypto::md5HexUpper(text.substr(0, text.find('\0')));
}

std::string StringUUID::uuid() { return Crypto::randomUUID(); }

std::string StringUUID::yearMonthDate() { return DateFormat::format(DateFormat::now(), "yyMMdd"); }

std::string StringUUID::md5Str() { return uuid() + version(); }

std::string StringUUID::md5HexDigest(const std::string& text)
{
    // Like stringToMD5, it stops at the first NUL, so "ab\0cd" digests as "ab". Without a NUL,
    // find gives npos and the whole text is used. The upper-case digest is then lower-cased.
    return Text::lowercase(Crypto::md5HexUpper(text.substr(0, text.find('\0'))));
}
