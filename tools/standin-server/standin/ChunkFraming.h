#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace standin {

// Follows a chunked body as it is read, byte for byte: each chunk's size line (hex
// digits, perhaps an extension), exactly that many bytes of data, then CRLF; a last
// chunk of size 0 and the CRLF after it. The HTTP layer takes anything after a chunk's
// data for the end of the body, so that junk after a chunk would pass, and the rest be
// read as the next request; this says where the framing broke instead.
class ChunkFraming {
public:
    // Takes the next bytes of the body; false once the framing is broken. Bytes after
    // the body's end are not looked at.
    bool take(std::string_view bytes);
    bool complete() const { return m_state == State::Done; }
    // Why the framing broke; empty while it holds.
    const std::string& problem() const { return m_problem; }

private:
    enum class State { SizeStart, Size, Extension, SizeLineFeed, Data, DataReturn, DataLineFeed, LastReturn, LastLineFeed, Done, Broken };
    bool fail(std::string problem);

    // Room for leading zeros; a size of more digits could not be counted.
    static constexpr int maxSizeDigits = 16;

    State m_state { State::SizeStart };
    std::uint64_t m_size { 0 };
    int m_sizeDigits { 0 };
    std::string m_problem;
};

}
