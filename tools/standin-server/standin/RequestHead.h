#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace standin {

// Follows a request's head as it is read, byte for byte, before the HTTP layer has seen
// it: the request line, then header lines up to the empty one. The HTTP layer drops a
// header line it cannot parse and percent-decodes the values of the others, so that what
// it holds may frame the body otherwise than the bytes that came; the framing headers are
// judged on their values as they came instead, and a head whose lines the HTTP layer
// would read otherwise than they were sent is refused. It also counts the head's lines
// and bytes against their limits, as each comes.
class RequestHead {
public:
    RequestHead(std::size_t maxBytes, std::size_t maxHeaderLines);

    // Takes the next bytes of the request: how many of them belong to the head, all of
    // them until its end. None once the head is over its limits.
    std::size_t take(std::string_view bytes);
    bool ended() const { return m_state == State::Ended; }
    bool tooLarge() const { return m_tooLarge; }
    // Why the head was cut off at its limits; empty when it was not.
    std::string tooLargeReason() const;
    // Whether the request line has ended, and its method before it.
    bool requestLineEnded() const { return m_state != State::RequestLine; }
    bool methodEnded() const { return m_methodEnded; }

    // Why the header lines cannot be trusted to be read as they were sent: a line folded
    // onto the one before, a name not followed at once by its colon, a line not ended by
    // CRLF, a framing header without a value. Empty while they can.
    const std::string& problem() const { return m_problem; }
    // The values of every Content-Length and Transfer-Encoding line as they came, without
    // the blanks around them.
    const std::vector<std::string>& lengths() const { return m_lengths; }
    const std::vector<std::string>& codings() const { return m_codings; }

private:
    enum class State { RequestLine, LineStart, Name, Value, ValueReturn, EndReturn, Ended };
    void takeByte(char byte);
    // False, with the head over its limits, when the line about to begin is one too many.
    bool beginLine();
    void endLine();
    // Records the problem, then reads the rest of the line from `byte` as a value that
    // frames nothing.
    void readOnAsValue(std::string problem, char byte);
    void fail(std::string problem);

    std::size_t m_maxBytes;
    std::size_t m_maxHeaderLines;
    State m_state { State::RequestLine };
    std::size_t m_bytes { 0 };
    std::size_t m_headerLines { 0 };
    bool m_tooLarge { false };
    bool m_methodEnded { false };
    std::string m_name;
    // The value of the line being read, kept for the framing headers only.
    std::vector<std::string>* m_framingValues { nullptr };
    std::string m_value;
    std::string m_problem;
    std::vector<std::string> m_lengths;
    std::vector<std::string> m_codings;
};

}
