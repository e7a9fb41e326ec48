// Builds a request head from the input and holds the stand-in's RequestHead against
// cpp-httplib's own header reading:
//  - a head RequestHead takes as a whole with no problem is read by the library to the same
//    byte, and the library's Content-Length and Transfer-Encoding values are the raw ones,
//    in the same number and order (percent-decoded by the library's own decoder, which
//    changes nothing where they hold no '%');
//  - the library refuses such a head only for a line over its own length limit;
//  - the head comes out the same whether it is given at once, in chunks or a byte at a
//    time (the server gives it a byte at a time);
//  - a head never takes more than it was given, nor more bytes or header lines than its
//    limits, and is cut off as soon as it would.

#include "tools/standin-server/standin/HttpLimits.h"
#include "tools/standin-server/standin/RequestHead.h"

#include <httplib.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

// The library reads a request's header lines with this; Debian's build of it exports the
// function without declaring it in its header.
namespace httplib::detail {
bool read_headers(Stream& strm, Headers& headers);
}

using standin::HttpLimits;
using standin::RequestHead;

namespace {

using namespace std::string_view_literals;

// Pieces of heads, on the ways a line can be read otherwise than it was sent.
const std::string_view pieces[] = {
    // request lines
    "GET / HTTP/1.1\r\n"sv, "POST /standin/sms/send HTTP/1.1\r\n"sv, "GET / HTTP/1.1\n"sv,
    // names, in any case, and with what may stick to them
    "Content-Length"sv, "content-length"sv, "CONTENT-length"sv, "Transfer-Encoding"sv, "transfer-encoding"sv, "TRANSFER-ENCODING"sv,
    "Host"sv, "X-Note"sv, "Content-Length "sv, "Transfer-Encoding\t"sv, "Content-Length\0"sv, "Content Length"sv,
    // colons
    ":"sv, ": "sv, ":\t"sv, " :"sv, "::"sv, ":  \t "sv,
    // values
    "0"sv, "5"sv, "17"sv, "chunked"sv, "Chunked"sv, "gzip, chunked"sv, "chunked\0x"sv, "%31%37"sv, "%63hunked"sv, "%u0031"sv, "%"sv,
    "%2"sv, "%zz"sv, "+"sv, "-1"sv, "1e3"sv, " "sv, "\t"sv, "  \t"sv, "a,b"sv, ";"sv, "\""sv, "\x7f"sv, "\xc3\xa9"sv, "\0"sv,
    "\x0b"sv, "\f"sv,
    // line ends, folds and the head's end
    "\r\n"sv, "\n"sv, "\r"sv, "\r\r\n"sv, "\n\r\n"sv, "\r\n "sv, "\r\n\t"sv, "\r\n\r\n"sv,
    // whole lines
    "Content-Length: 5\r\n"sv, "Transfer-Encoding: chunked\r\n"sv, "Content-Length:\r\n"sv, "Content-Length: \r\n"sv,
    "Transfer-Encoding:  \t\r\n"sv, "X-Note: a\r\n"sv, "a:b\r\n"sv,
    // a body
    "phone=1"sv,
};
constexpr std::size_t pieceCount = sizeof(pieces) / sizeof(pieces[0]);
// Past the library's 8 KiB lines and the head's 64 KiB, and short enough to stay quick.
constexpr std::size_t maximumHead = HttpLimits::maxHeadBytes + 4096;

// A byte below pieceCount is a piece, one from 0xF0 a count for the next piece (up to 1020
// times), any other byte itself.
std::string shapedHead(const std::uint8_t* data, std::size_t size)
{
    std::string head;
    std::size_t times = 1;
    for (std::size_t i = 0; i < size && head.size() < maximumHead; ++i) {
        std::uint8_t byte = data[i];
        if (byte >= 0xF0) {
            times = (byte - 0xEF) * ((i + 1 < size ? data[++i] : 1) % 64 + 1);
            continue;
        }
        std::string_view piece = byte < pieceCount ? pieces[byte] : std::string_view(reinterpret_cast<const char*>(data + i), 1);
        for (; times > 0 && head.size() < maximumHead; --times)
            head += piece;
        times = 1;
    }
    return head;
}

[[noreturn]] void fault(const char* what, const std::string& head)
{
    std::fprintf(stderr, "request_head_fuzz: %s\nhead (%zu bytes): ", what, head.size());
    for (char c : head.substr(0, 2000)) {
        auto byte = static_cast<unsigned char>(c);
        if (byte == '\r')
            std::fputs("\\r", stderr);
        else if (byte == '\n')
            std::fputs("\\n\n", stderr);
        else if (byte < 0x20 || byte >= 0x7f)
            std::fprintf(stderr, "\\x%02x", byte);
        else
            std::fputc(c, stderr);
    }
    std::fputc('\n', stderr);
    std::abort();
}

// What a head came to, to compare heads given the same bytes.
struct Outcome {
    std::size_t taken { 0 };
    bool ended { false };
    bool tooLarge { false };
    std::string problem;
    std::vector<std::string> lengths;
    std::vector<std::string> codings;
    bool operator==(const Outcome&) const = default;
};

// Gives `head` the bytes in chunks of `step` bytes, or in those ending at `cuts` and at the
// end when `step` is 0.
Outcome take(RequestHead& head, std::string_view bytes, std::size_t step, std::vector<std::size_t> cuts, const std::string& text)
{
    if (step > 0) {
        for (std::size_t cut = step; cut < bytes.size(); cut += step)
            cuts.push_back(cut);
    }
    cuts.push_back(bytes.size());
    std::sort(cuts.begin(), cuts.end());
    Outcome outcome;
    std::size_t from = 0;
    for (std::size_t cut : cuts) {
        std::size_t taken = head.take(bytes.substr(from, cut - from));
        if (taken > cut - from)
            fault("a head took more bytes than it was given", text);
        outcome.taken += taken;
        if (taken < cut - from) {
            if (!head.ended() && !head.tooLarge())
                fault("a head left bytes untaken before its end or its limits", text);
            break;
        }
        from = cut;
    }
    outcome.ended = head.ended();
    outcome.tooLarge = head.tooLarge();
    outcome.problem = head.problem();
    outcome.lengths = head.lengths();
    outcome.codings = head.codings();
    return outcome;
}

// The header lines begun in `bytes`, the request line not counted, nor the empty line (or
// the CR of it come so far) that ends the head.
std::size_t headerLinesBegun(std::string_view bytes)
{
    std::size_t lines = 0;
    std::size_t start = bytes.find('\n');
    while (start != std::string_view::npos && ++start < bytes.size()) {
        bool ending = bytes[start] == '\r' && (start + 1 == bytes.size() || bytes[start + 1] == '\n');
        if (ending)
            break;
        ++lines;
        start = bytes.find('\n', start);
    }
    return lines;
}

void checkLimits(RequestHead& head, const Outcome& outcome, std::string_view bytes, std::size_t maxBytes, std::size_t maxLines, const std::string& text)
{
    if (outcome.taken > maxBytes)
        fault("a head took more bytes than its limit", text);
    if (headerLinesBegun(bytes.substr(0, outcome.taken)) > maxLines)
        fault("a head took more header lines than its limit", text);
    if (outcome.ended && outcome.tooLarge)
        fault("a head both ended and over its limits", text);
    if (outcome.tooLarge != !head.tooLargeReason().empty())
        fault("a head cut off without a reason, or with one when it was not", text);
    if (outcome.tooLarge && outcome.taken != maxBytes && headerLinesBegun(bytes.substr(0, outcome.taken + 1)) <= maxLines)
        fault("a head was cut off within its limits", text);
    if (outcome.ended && !bytes.substr(0, outcome.taken).ends_with("\n\r\n"))
        fault("a head ended other than by an empty line", text);
    if ((outcome.ended || outcome.tooLarge) && head.take(bytes.substr(std::min(outcome.taken, bytes.size()))) != 0)
        fault("a head took bytes after its end or its limits", text);
}

// The input as the library reads it from the connection.
class MemoryStream final : public httplib::Stream {
public:
    explicit MemoryStream(std::string_view bytes)
        : m_bytes(bytes)
    {
    }
    std::size_t position() const { return m_position; }

    bool is_readable() const override { return true; }
    bool is_writable() const override { return true; }
    ssize_t read(char* into, size_t size) override
    {
        size = std::min(size, m_bytes.size() - m_position);
        std::memcpy(into, m_bytes.data() + m_position, size);
        m_position += size;
        return static_cast<ssize_t>(size);
    }
    ssize_t write(const char*, size_t size) override { return static_cast<ssize_t>(size); }
    void get_remote_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 0;
    }
    void get_local_ip_and_port(std::string& ip, int& port) const override
    {
        ip = "127.0.0.1";
        port = 0;
    }
    socket_t socket() const override { return INVALID_SOCKET; }

private:
    std::string_view m_bytes;
    std::size_t m_position { 0 };
};

bool hasLineOverLibraryLimit(std::string_view head)
{
    std::size_t start = head.find('\n') + 1;
    while (start < head.size()) {
        std::size_t end = head.find('\n', start);
        end = end == std::string_view::npos ? head.size() : end + 1;
        if (end - start > CPPHTTPLIB_HEADER_MAX_LENGTH)
            return true;
        start = end;
    }
    return false;
}

void checkValues(const httplib::Headers& headers, const char* name, const std::vector<std::string>& raw, const std::string& text)
{
    auto [begin, end] = headers.equal_range(name);
    std::vector<std::string> read;
    for (auto it = begin; it != end; ++it)
        read.push_back(it->second);
    if (read.size() != raw.size())
        fault(std::strcmp(name, "Content-Length") == 0 ? "the library read another number of Content-Length lines"
                                                       : "the library read another number of Transfer-Encoding lines",
            text);
    for (std::size_t i = 0; i < raw.size(); ++i) {
        if (read[i] != httplib::detail::decode_url(raw[i], false) || (raw[i].find('%') == std::string::npos && read[i] != raw[i]))
            fault(std::strcmp(name, "Content-Length") == 0 ? "the library read another Content-Length value"
                                                           : "the library read another Transfer-Encoding value",
                text);
    }
}

// The library reads the request line, then the header lines, from the connection as the
// server's request handling does.
void checkAgainstLibrary(std::string_view bytes, const Outcome& outcome, const std::string& text)
{
    MemoryStream stream(bytes);
    char buffer[2048];
    httplib::detail::stream_line_reader requestLine(stream, buffer, sizeof buffer);
    if (!requestLine.getline())
        fault("the library found no request line", text);
    httplib::Headers headers;
    if (!httplib::detail::read_headers(stream, headers)) {
        if (!hasLineOverLibraryLimit(bytes.substr(0, outcome.taken)))
            fault("the library refused a head taken with no problem", text);
        return;
    }
    if (stream.position() != outcome.taken)
        fault("the library's head ended elsewhere", text);
    checkValues(headers, "Content-Length", outcome.lengths, text);
    checkValues(headers, "Transfer-Encoding", outcome.codings, text);
}

}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Five bytes choose: shaped or as it stands, two cuts, and small limits.
    constexpr std::size_t choices = 5;
    if (size < choices)
        return 0;
    std::string text = (data[0] & 1) ? shapedHead(data + choices, size - choices)
                                     : std::string(reinterpret_cast<const char*>(data + choices), size - choices);
    std::string_view bytes = text;
    std::vector<std::size_t> cuts { data[1] * bytes.size() / 256, data[2] * bytes.size() / 256 };
    std::size_t smallLines = data[3] % 32;
    std::size_t smallBytes = data[4] * 4u + 1;

    RequestHead whole(HttpLimits::maxHeadBytes, HttpLimits::maxHeaderLines);
    Outcome outcome = take(whole, bytes, 0, {}, text);
    checkLimits(whole, outcome, bytes, HttpLimits::maxHeadBytes, HttpLimits::maxHeaderLines, text);

    RequestHead cut(HttpLimits::maxHeadBytes, HttpLimits::maxHeaderLines);
    if (take(cut, bytes, 0, cuts, text) != outcome)
        fault("a head given in chunks came out otherwise than given at once", text);
    // As the server gives it.
    RequestHead byByte(HttpLimits::maxHeadBytes, HttpLimits::maxHeaderLines);
    if (take(byByte, bytes.substr(0, outcome.taken + 1), 1, {}, text) != outcome)
        fault("a head given a byte at a time came out otherwise than given at once", text);

    RequestHead small(smallBytes, smallLines);
    Outcome smallOutcome = take(small, bytes, 0, cuts, text);
    checkLimits(small, smallOutcome, bytes, smallBytes, smallLines, text);
    if (!smallOutcome.tooLarge && smallOutcome != outcome)
        fault("a head within small limits came out otherwise than within the real ones", text);

    if (outcome.ended && !outcome.tooLarge && outcome.problem.empty())
        checkAgainstLibrary(bytes, outcome, text);
    return 0;
}
