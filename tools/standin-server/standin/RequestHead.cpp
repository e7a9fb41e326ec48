/*
 * Runs a request head through a byte-at-a-time state machine. take() counts the bytes and stops at
 * the limits, and takeByte() walks the request line, each header's name and value, and their CR LF
 * endings. At each line end, endLine() files the trimmed value of any Content-Length or
 * Transfer-Encoding line. beginLine() applies the header-line limit as each line starts. fail()
 * keeps only the first problem, and after a problem the line is read on as a value, so counting
 * continues to the empty line.
 */
#include "tools/standin-server/standin/RequestHead.h"

#include "tools/standin-server/standin/PrintableText.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

namespace standin {

namespace {

// The characters of a header's name; anything else, a blank before the colon included,
// is read by the HTTP layer as part of a name no route asks for.
bool isTokenCharacter(char c)
{
    // The c != '\0' test is needed because strchr also finds the string's terminating null, which
    // would make the null byte a token character.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || (c != '\0' && std::strchr("!#$%&'*+-.^_`|~", c));
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

bool isName(const std::string& name, const char* framingName)
{
    // Equal length plus a case-insensitive compare, so "content-length" matches but
    // "Content-Length-X" does not.
    return name.size() == std::strlen(framingName) && ::strncasecmp(name.c_str(), framingName, name.size()) == 0;
}

std::string withoutBlanks(const std::string& value)
{
    size_t begin = 0;
    size_t end = value.size();
    while (begin < end && isBlank(value[begin]))
        ++begin;
    while (end > begin && isBlank(value[end - 1]))
        --end;
    return value.substr(begin, end - begin);
}

}

RequestHead::RequestHead(std::size_t maxBytes, std::size_t maxHeaderLines)
    : m_maxBytes(maxBytes)
    , m_maxHeaderLines(maxHeaderLines)
{
}

std::size_t RequestHead::take(std::string_view bytes)
{
    size_t taken = 0;
    // Stops at the end of the head, so body bytes that came in the same read are left out of the
    // returned count.
    while (taken < bytes.size() && m_state != State::Ended && !m_tooLarge) {
        // Checked before a byte is taken: with maxBytes 100, the 101st byte sets m_tooLarge and is
        // not counted.
        if (m_bytes == m_maxBytes) {
            m_tooLarge = true;
            break;
        }
        takeByte(bytes[taken]);
        // beginLine() may set m_tooLarge from inside takeByte; that byte is then left out of both
        // counts.
        if (m_tooLarge)
            break;
        ++m_bytes;
        ++taken;
    }
    return taken;
}

std::string RequestHead::tooLargeReason() const
{
    if (!m_tooLarge)
        return {};
    // Equal counts mean the byte limit was hit; otherwise beginLine found one header line too
    // many.
    if (m_bytes == m_maxBytes)
        return "head over " + std::to_string(m_maxBytes) + " bytes";
    return "head over " + std::to_string(m_maxHeaderLines) + " header lines";
}

void RequestHead::takeByte(char byte)
{
    switch (m_state) {
    case State::RequestLine:
        // Only the first space matters; the rest of the request line is passed over until its LF.
        m_methodEnded = m_methodEnded || byte == ' ';
        if (byte == '\n')
            m_state = State::LineStart;
        return;
    case State::LineStart:
        // A CR at the start of a line may begin the empty line that ends the head, so it does not
        // count against the line limit yet.
        if (byte == '\r') {
            m_state = State::EndReturn;
            return;
        }
        if (!beginLine())
            return;
        // The folded line becomes a problem, and its bytes are read as a value with no framing
        // header, since endLine cleared m_framingValues. So it never adds to lengths or codings.
        if (isBlank(byte)) {
            fail("header line folded onto the one before");
            m_state = State::Value;
            return;
        }
        m_state = State::Name;
        // Re-enters in the Name state so that this first byte becomes part of the name.
        takeByte(byte);
        return;
    case State::Name:
        if (byte == ':') {
            if (!m_name.empty() && isBlank(m_name.back()))
                fail("blank before the colon of header " + printable(withoutBlanks(m_name)));
            else if (m_name.empty())
                fail("header line without a name");
            else if (std::find_if_not(m_name.begin(), m_name.end(), isTokenCharacter) != m_name.end())
                fail("header name " + printable(m_name) + " is not a token");
            // Chosen even when a problem was just recorded, so a malformed framing line still has
            // its value kept.
            m_framingValues = isName(m_name, "Content-Length") ? &m_lengths : isName(m_name, "Transfer-Encoding") ? &m_codings : nullptr;
            m_state = State::Value;
        } else if (byte == '\r' || byte == '\n') {
            readOnAsValue("header line " + printable(m_name) + " without a colon", byte);
        } else {
            m_name.push_back(byte);
        }
        return;
    case State::Value:
        if (byte == '\r') {
            m_state = State::ValueReturn;
        } else if (byte == '\n') {
            fail("header line not ended by CRLF");
            endLine();
        } else if (m_framingValues) {
            m_value.push_back(byte);
        }
        return;
    case State::ValueReturn:
        if (byte == '\n')
            endLine();
        else
            readOnAsValue("header line not ended by CRLF", byte);
        return;
    case State::EndReturn:
        // A CR at line start not followed by LF begins a header line with no name. After the line
        // limit is checked, its bytes are read as a value.
        if (byte == '\n')
            m_state = State::Ended;
        else if (beginLine())
            readOnAsValue("header line not ended by CRLF", byte);
        return;
    case State::Ended:
        return;
    }
}

void RequestHead::readOnAsValue(std::string problem, char byte)
{
    fail(std::move(problem));
    m_state = State::Value;
    takeByte(byte);
}

bool RequestHead::beginLine()
{
    // Checked as a line begins, so that the HTTP layer never holds one line more.
    m_tooLarge = m_headerLines == m_maxHeaderLines;
    return !m_tooLarge;
}

void RequestHead::endLine()
{
    // An empty value is still pushed, after its problem is recorded, so lengths and codings hold
    // one entry per framing line.
    if (m_framingValues) {
        // The HTTP layer drops a line whose value is empty: the body would be framed by
        // the other lines alone.
        std::string value = withoutBlanks(m_value);
        if (value.empty())
            fail("header " + printable(m_name) + " without a value");
        m_framingValues->push_back(std::move(value));
    }
    m_framingValues = nullptr;
    m_name.clear();
    m_value.clear();
    ++m_headerLines;
    m_state = State::LineStart;
}

void RequestHead::fail(std::string problem)
{
    // Later failures, such as those found while reading on after a problem, leave the first reason
    // in place.
    if (m_problem.empty())
        m_problem = std::move(problem);
}

}
