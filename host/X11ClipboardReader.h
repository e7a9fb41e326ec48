#pragma once

#include "platform/foundation/RunLoop.h"

#include <chrono>
#include <cstddef>
#include <functional>
#include <string>
#include <vector>

union _XEvent;

namespace host {

class X11Connection;

// Reads the desktop's clipboard (CLIPBOARD) on X11 as the selection protocol (ICCCM)
// asks of a requestor: the owner is asked to put its text on a window of this object's,
// and the text is taken when the owner's answer comes in the host's event loop, so that
// nothing waits for the owner. The clipboard stays the owner's whatever the owner does:
// one that does not answer within the limit is given up on, never replaced.
class X11ClipboardReader {
public:
    // A text larger than this is not taken (a field holds far less).
    static constexpr std::size_t sizeLimit = std::size_t(1) << 20;

    enum class Outcome {
        Text,     // the owner's text, in UTF-8
        NoText,   // nobody owns the clipboard, or its owner has no text
        NoAnswer, // the owner did not answer within the answer limit
        TooLarge, // the owner's text is larger than sizeLimit
    };
    struct Result {
        Outcome outcome { Outcome::NoText };
        std::string text;
    };
    using Done = std::function<void(Result)>;

    // Past `answerLimit` without a word from the owner (its answer, or the next part of a
    // text in parts), the read ends without text. An owner under load may take a while;
    // one that has not answered in this time is taken not to answer.
    X11ClipboardReader(X11Connection&, platform::Duration answerLimit);
    ~X11ClipboardReader();
    X11ClipboardReader(const X11ClipboardReader&) = delete;
    X11ClipboardReader& operator=(const X11ClipboardReader&) = delete;

    platform::Duration answerLimit() const { return m_answerLimit; }
    bool isReading() const { return m_stage != Stage::Idle; }
    // Asks the owner for its text; `done` runs once, from the host's loop, with what came.
    // One read at a time: none may start while isReading().
    void read(Done done);
    // Every X event that SDL passes on: the owner's answer and the parts of its text
    // come among them.
    void noteEvent(const _XEvent&);

private:
    enum class Stage {
        Idle,
        Asked,   // waiting for the owner's answer (SelectionNotify)
        InParts, // the owner sends its text in parts (INCR)
    };
    void ask(unsigned long target);
    void answered(unsigned long property);
    void partCame();
    void giveUp();
    // Leaves the window to an owner that may still write to it; the next read makes another.
    void retire();
    void finish(Outcome, std::string text = {});
    // The text (in UTF-8) that bytes of the given type hold; nothing for a type that
    // holds no text.
    bool decode(unsigned long type, std::string& bytes) const;
    void armDeadline();

    X11Connection& m_connection;
    platform::Duration m_answerLimit;
    unsigned long m_window { 0 };
    // Windows given up on with a read still open: an owner may write to them yet, so
    // they stay (a few) rather than draw errors on the owner's side.
    std::vector<unsigned long> m_retired;
    // CLIPBOARD, UTF8_STRING, STRING, INCR and the property the owner writes to.
    unsigned long m_clipboard { 0 };
    unsigned long m_utf8 { 0 };
    unsigned long m_latin1 { 0 };
    unsigned long m_incr { 0 };
    unsigned long m_property { 0 };
    Stage m_stage { Stage::Idle };
    unsigned long m_target { 0 };
    std::string m_parts;
    Done m_done;
    platform::TimerId m_deadline { 0 };
};

}
