#include "host/X11ClipboardReader.h"

#include "host/X11Connection.h"
#include "platform/foundation/Text.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <utility>

namespace host {

using platform::RunLoop;

namespace {

// Windows kept for owners that may still write to them after a read was given up on;
// past this many the oldest goes (its owner has had minutes to answer by then).
constexpr std::size_t retiredLimit = 8;

// What XGetWindowProperty gives, freed with it.
struct Property {
    Atom type { None };
    int format { 0 };
    unsigned long items { 0 };
    unsigned long after { 0 };
    unsigned char* data { nullptr };
    Property() = default;
    Property(const Property&) = delete;
    Property& operator=(const Property&) = delete;
    ~Property()
    {
        if (data)
            XFree(data);
    }
    // Reads and deletes the property (deleted only when read whole), at most `bytes` of it.
    bool take(Display* display, Window window, Atom property, std::size_t bytes)
    {
        long longs = static_cast<long>(bytes / 4 + 1);
        return XGetWindowProperty(display, window, property, 0, longs, True, AnyPropertyType, &type, &format, &items, &after, &data)
            == Success;
    }
    // Its text bytes: a text property is of 8-bit items.
    std::string bytes() const { return format == 8 && data ? std::string(reinterpret_cast<const char*>(data), items) : std::string(); }
};

}

X11ClipboardReader::X11ClipboardReader(X11Connection& connection, platform::Duration answerLimit)
    : m_connection(connection)
    , m_answerLimit(answerLimit)
{
    if (!connection.isConnected())
        return;
    char clipboard[] = "CLIPBOARD", utf8[] = "UTF8_STRING", incr[] = "INCR", property[] = "TALLOWICK_CLIPBOARD";
    char* names[] = { clipboard, utf8, incr, property };
    Atom atoms[4] = {};
    XInternAtoms(connection.display(), names, 4, False, atoms);
    m_clipboard = atoms[0];
    m_utf8 = atoms[1];
    m_incr = atoms[2];
    m_property = atoms[3];
    m_latin1 = XA_STRING;
}

X11ClipboardReader::~X11ClipboardReader()
{
    if (m_deadline)
        RunLoop::main().cancel(m_deadline);
    if (!m_connection.isConnected())
        return;
    if (m_window)
        m_retired.push_back(m_window);
    for (unsigned long window : m_retired)
        XDestroyWindow(m_connection.display(), window);
}

void X11ClipboardReader::read(Done done)
{
    m_done = std::move(done);
    if (!m_connection.isConnected() || !m_clipboard) {
        finish(Outcome::NoText);
        return;
    }
    Display* display = m_connection.display();
    if (!m_window) {
        // Never mapped: it only receives the owner's answer and sees its property change.
        XSetWindowAttributes attributes {};
        attributes.event_mask = PropertyChangeMask;
        m_window = XCreateWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, CopyFromParent, InputOnly, CopyFromParent,
            CWEventMask, &attributes);
    }
    ask(m_utf8);
}

void X11ClipboardReader::ask(unsigned long target)
{
    m_stage = Stage::Asked;
    m_target = target;
    Display* display = m_connection.display();
    // With no owner the server itself answers at once that there is nothing.
    XConvertSelection(display, m_clipboard, target, m_property, m_window, CurrentTime);
    XFlush(display);
    armDeadline();
}

void X11ClipboardReader::noteEvent(const XEvent& event)
{
    if (m_stage == Stage::Idle || !m_window || !m_connection.isConnected())
        return;
    if (event.type == SelectionNotify) {
        const XSelectionEvent& answer = event.xselection;
        if (m_stage == Stage::Asked && answer.requestor == m_window && answer.selection == m_clipboard)
            answered(answer.property);
    } else if (event.type == PropertyNotify) {
        const XPropertyEvent& change = event.xproperty;
        if (m_stage == Stage::InParts && change.window == m_window && change.atom == m_property && change.state == PropertyNewValue)
            partCame();
    }
}

void X11ClipboardReader::answered(unsigned long property)
{
    // Refused: the owner has no UTF-8 text. Latin-1 (STRING) is what every owner of a
    // text can give.
    if (property == None) {
        if (m_target == m_utf8)
            ask(m_latin1);
        else
            finish(Outcome::NoText);
        return;
    }
    Display* display = m_connection.display();
    Property answer;
    if (!answer.take(display, m_window, property, sizeLimit)) {
        finish(Outcome::NoText);
        return;
    }
    if (answer.type == m_incr) {
        // Taking (deleting) the mark asks for the first part.
        m_stage = Stage::InParts;
        m_parts.clear();
        armDeadline();
        return;
    }
    if (answer.after > 0 || (answer.format == 8 && answer.items > sizeLimit)) {
        XDeleteProperty(display, m_window, property);
        finish(Outcome::TooLarge);
        return;
    }
    std::string text = answer.bytes();
    if (answer.format != 8 || !decode(answer.type, text)) {
        if (m_target == m_utf8)
            ask(m_latin1);
        else
            finish(Outcome::NoText);
        return;
    }
    finish(Outcome::Text, std::move(text));
}

void X11ClipboardReader::partCame()
{
    Display* display = m_connection.display();
    Property part;
    // Taking (deleting) each part asks for the next one.
    if (!part.take(display, m_window, m_property, sizeLimit - m_parts.size()) || part.type == None)
        return; // not there: a change of this object's own, or one already taken
    if (part.format != 8) {
        m_parts.clear();
        retire();
        finish(Outcome::NoText);
        return;
    }
    if (part.items == 0) {
        // The empty part ends the text.
        std::string text = std::exchange(m_parts, {});
        if (decode(part.type, text))
            finish(Outcome::Text, std::move(text));
        else
            finish(Outcome::NoText);
        return;
    }
    if (part.after > 0 || m_parts.size() + part.items > sizeLimit) {
        m_parts.clear();
        retire();
        finish(Outcome::TooLarge);
        return;
    }
    m_parts += part.bytes();
    armDeadline();
}

void X11ClipboardReader::giveUp()
{
    // The owner may answer yet, to the window it was given: that window is no longer
    // this object's to read, so a late answer is never taken for a later read's.
    m_parts.clear();
    retire();
    finish(Outcome::NoAnswer);
}

void X11ClipboardReader::retire()
{
    if (!m_window)
        return;
    m_retired.push_back(m_window);
    m_window = 0;
    if (m_retired.size() > retiredLimit && m_connection.isConnected()) {
        XDestroyWindow(m_connection.display(), m_retired.front());
        m_retired.erase(m_retired.begin());
    }
}

void X11ClipboardReader::finish(Outcome outcome, std::string text)
{
    if (m_deadline) {
        RunLoop::main().cancel(m_deadline);
        m_deadline = 0;
    }
    m_stage = Stage::Idle;
    m_parts.shrink_to_fit();
    if (auto done = std::exchange(m_done, {}))
        done({ outcome, std::move(text) });
}

bool X11ClipboardReader::decode(unsigned long type, std::string& bytes) const
{
    if (type == m_utf8) {
        // A broken sequence becomes U+FFFD: the app holds valid UTF-8 only.
        bytes = platform::Text::fromUtf16(platform::Text::toUtf16(bytes));
        return true;
    }
    if (type == m_latin1) {
        std::string utf8;
        utf8.reserve(bytes.size() * 2);
        for (unsigned char byte : bytes) {
            if (byte < 0x80) {
                utf8 += static_cast<char>(byte);
            } else {
                utf8 += static_cast<char>(0xC0 | (byte >> 6));
                utf8 += static_cast<char>(0x80 | (byte & 0x3F));
            }
        }
        bytes = std::move(utf8);
        return true;
    }
    return false;
}

void X11ClipboardReader::armDeadline()
{
    auto& loop = RunLoop::main();
    if (m_deadline)
        loop.cancel(m_deadline);
    m_deadline = loop.postDelayed(m_answerLimit, [this] {
        m_deadline = 0;
        giveUp();
    });
}

}
