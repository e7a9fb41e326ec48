/*
 * Runs the chunked-body state machine over each call's bytes, stepping through size lines and
 * CRLFs one byte at a time and skipping data in bulk. The state carries over between calls, so a
 * size line or CRLF split across two reads is still followed. Every broken frame goes through
 * fail, which records the reason and leaves the state Broken, so every later call returns false.
 */
#include "tools/standin-server/standin/ChunkFraming.h"

#include "tools/standin-server/standin/TextRules.h"

#include <algorithm>

namespace standin {

bool ChunkFraming::fail(std::string problem)
{
    m_state = State::Broken;
    m_problem = std::move(problem);
    return false;
}

bool ChunkFraming::take(std::string_view bytes)
{
    size_t at = 0;
    while (at < bytes.size()) {
        char c = bytes[at];
        switch (m_state) {
        case State::SizeStart:
        case State::Size:
            if (int digit = TextRules::hexDigitValue(c); digit >= 0) {
                if (++m_sizeDigits > maxSizeDigits)
                    return fail("chunk size of more than " + std::to_string(maxSizeDigits) + " digits");
                // Sixteen hex digits fill 64 bits, so with the digit limit the size cannot
                // overflow; "1A" gives 1 * 16 + 10 = 26.
                m_size = m_size * 16 + static_cast<std::uint64_t>(digit);
                m_state = State::Size;
            } else if (m_state == State::SizeStart) {
                return fail("chunk size is not hexadecimal");
            } else if (c == ';' || c == ' ' || c == '\t') {
                m_state = State::Extension;
            } else if (c == '\r') {
                m_state = State::SizeLineFeed;
            } else {
                return fail("chunk size is not hexadecimal");
            }
            ++at;
            break;
        case State::Extension:
            if (c == '\r')
                m_state = State::SizeLineFeed;
            else if ((static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7f)
                return fail("chunk extension holds a control character");
            ++at;
            break;
        case State::SizeLineFeed:
            if (c != '\n')
                return fail("chunk size line does not end with CRLF");
            // A size of zero marks the last chunk; only CRLF may follow it, because trailers are
            // not accepted.
            m_state = m_size == 0 ? State::LastReturn : State::Data;
            ++at;
            break;
        case State::Data: {
            // Takes as much of the chunk's remaining data as this call holds; the rest is counted
            // on the next call.
            auto taken = static_cast<size_t>(std::min<std::uint64_t>(m_size, bytes.size() - at));
            m_size -= taken;
            at += taken;
            if (m_size == 0)
                m_state = State::DataReturn;
            break;
        }
        case State::DataReturn:
        case State::LastReturn:
            if (c != '\r')
                return fail(m_state == State::DataReturn ? "chunk data does not end where its size says" : "trailer after the last chunk");
            m_state = m_state == State::DataReturn ? State::DataLineFeed : State::LastLineFeed;
            ++at;
            break;
        case State::DataLineFeed:
        case State::LastLineFeed:
            if (c != '\n')
                return fail(m_state == State::DataLineFeed ? "chunk data does not end where its size says" : "trailer after the last chunk");
            m_state = m_state == State::DataLineFeed ? State::SizeStart : State::Done;
            // Cleared so the next chunk's size line counts from zero.
            m_size = 0;
            m_sizeDigits = 0;
            ++at;
            break;
        case State::Done:
            // Bytes after the body's end are left unread.
            return true;
        case State::Broken:
            return false;
        }
    }
    // True also while the body is unfinished; complete() says whether it has ended.
    return m_state != State::Broken;
}

}
