/*
 * Converts bytes to UTF-8 with iconv, after short paths for UTF-8 and ASCII that need no
 * converter. One converter fills a buffer that doubles whenever iconv reports it full, then a
 * flush call writes any pending shift state before the buffer is trimmed.
 */
#include "platform/net/Charset.h"

#include "platform/foundation/Text.h"

#include <cerrno>
#include <iconv.h>

namespace platform {

std::optional<std::string> Charset::toUtf8(const std::string& bytes, const std::string& charset)
{
    // Names are compared in lower case, so "UTF-8" and "utf-8" both pass through.
    std::string name = Text::lowercase(charset);
    if (name.empty() || name == "utf-8" || name == "utf8")
        return bytes;
    if (name == "us-ascii" || name == "ascii")
        return Text::isAscii(bytes) ? std::optional<std::string>(bytes) : std::nullopt;
    // GB2312 is declared by servers that actually send GBK; GBK's superset reads both.
    if (name == "gb2312" || name == "x-gbk")
        name = "gbk";
    iconv_t converter = ::iconv_open("UTF-8", name.c_str());
    if (converter == reinterpret_cast<iconv_t>(-1))
        return std::nullopt;
    // A first guess at the output size; the E2BIG branch grows the buffer when a charset needs
    // more.
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* outPointer = out.data();
    std::size_t outLeft = out.size();
    bool ok = true;
    while (inLeft > 0) {
        if (::iconv(converter, &in, &inLeft, &outPointer, &outLeft) == static_cast<std::size_t>(-1)) {
            if (errno == E2BIG) {
                std::size_t used = out.size() - outLeft;
                out.resize(out.size() * 2);
                // The output pointer is rebuilt from the written count because resize may move the
                // buffer.
                outPointer = out.data() + used;
                outLeft = out.size() - used;
                continue;
            }
            ok = false; // an invalid or cut-off sequence
            break;
        }
    }
    // Stateful charsets may still hold a shift sequence to write out.
    if (ok && outLeft < 16) {
        std::size_t used = out.size() - outLeft;
        out.resize(out.size() + 16);
        outPointer = out.data() + used;
        outLeft = out.size() - used;
    }
    if (ok && ::iconv(converter, nullptr, nullptr, &outPointer, &outLeft) == static_cast<std::size_t>(-1))
        ok = false;
    ::iconv_close(converter);
    if (!ok)
        return std::nullopt;
    // outLeft is the unused tail, so this keeps exactly the converted bytes.
    out.resize(out.size() - outLeft);
    return out;
}

}
