/*
 * Holds and edits one line of text whose caret always stays at the end, and draws its border, text
 * or placeholder, caret and clear button. Every edit from typing, pasting, deleting or clearing is
 * checked against the keyboard type and then put to the weakly held delegate before `m_text`
 * changes; each accepted edit sends editing-changed. `m_editing` is set only by the
 * first-responder calls, and `shows` reads it to decide whether the clear button and left view
 * appear. `textRect` and `clearButtonRect` share the layout arithmetic between drawing and touch
 * handling. Methods that call out to the delegate or send actions hold `sharedView()` first, so
 * the field outlives any callback that removes it.
 */
#include "platform/ui/TextField.h"

#include "platform/ui/Pasteboard.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

namespace platform {

namespace {

constexpr double textPadding = 7;
constexpr double clearButtonSize = 19;
constexpr double caretWidth = 2;

// A UTF-8 sequence of four bytes encodes a code point outside the Basic Multilingual Plane, which
// takes two UTF-16 units; shorter sequences take one. This matches the UTF-16 ranges the delegate
// is given.
std::size_t utf16Units(const std::string& character)
{
    return character.size() >= 4 ? 2 : 1;
}

// What a pad's keys type besides the digits; nullptr for a keyboard with letters.
const char* padExtras(KeyboardType type)
{
    // Any type not listed falls to `default` and is treated as a keyboard with letters.
    switch (type) {
    case KeyboardType::NumberPad:
        return "";
    case KeyboardType::PhonePad:
        return "+*#";
    case KeyboardType::DecimalPad:
        return ".";
    default:
        return nullptr;
    }
}

}

TextField::TextField()
{
    setup();
}

TextField::TextField(const Rect& frame)
    : Control(frame)
{
    setup();
}

void TextField::setup()
{
    // A field sits on whatever is behind it; only the rounded style paints a box.
    setBackgroundColor(Color::clear());
}

void TextField::setText(std::string text)
{
    m_text = std::move(text);
}

std::string TextField::displayedText() const
{
    if (!m_secure)
        return m_text;
    std::string dots;
    // Counts whole characters, not bytes, so "é" (two bytes) shows as a single dot.
    for (std::size_t count = Text::characters(m_text).size(); count > 0; --count)
        dots += "\u2022";
    return dots;
}

void TextField::setBorderStyle(TextBorderStyle style)
{
    m_borderStyle = style;
}

void TextField::setLeftView(std::shared_ptr<View> view)
{
    // The old view is taken out of the hierarchy before it is replaced, so the field never keeps
    // two left views as subviews.
    if (m_leftView)
        m_leftView->removeFromSuperview();
    m_leftView = std::move(view);
    if (m_leftView)
        addSubview(m_leftView);
    setNeedsLayout();
    layoutIfNeeded();
}

void TextField::setLeftViewMode(TextFieldViewMode mode)
{
    m_leftViewMode = mode;
    setNeedsLayout();
    layoutIfNeeded();
}

bool TextField::shows(TextFieldViewMode mode) const
{
    // The trailing `return false` covers a value outside the four enumerators.
    switch (mode) {
    case TextFieldViewMode::Never:
        return false;
    case TextFieldViewMode::WhileEditing:
        return m_editing;
    case TextFieldViewMode::UnlessEditing:
        return !m_editing;
    case TextFieldViewMode::Always:
        return true;
    }
    return false;
}

bool TextField::isClearButtonShown() const
{
    return !m_text.empty() && shows(m_clearButtonMode);
}

Rect TextField::clearButtonRect() const
{
    Rect b = bounds();
    // The button is a 19-point square, 5 points from the right edge and centred vertically. For
    // bounds 200×31 it is at (176, 6).
    return { b.width() - clearButtonSize - 5, (b.height() - clearButtonSize) / 2, clearButtonSize, clearButtonSize };
}

Rect TextField::textRect() const
{
    Rect b = bounds();
    // Padding applies only when there is a border. A shown left view replaces it, and the text
    // then starts at the view's right edge.
    double left = m_borderStyle == TextBorderStyle::None ? 0 : textPadding;
    if (m_leftView && shows(m_leftViewMode))
        left = m_leftView->frame().maxX();
    double right = m_borderStyle == TextBorderStyle::None ? 0 : textPadding;
    // The right margin grows to cover the button and its 5-point gap: 200 − 176 = 24. A rounded
    // field 200 wide with no left view and the button shown gives a text area from 7 to 176, 169
    // wide.
    if (isClearButtonShown())
        right = b.width() - clearButtonRect().x();
    return { left, 0, std::max(0.0, b.width() - left - right), b.height() };
}

void TextField::clear()
{
    auto protector = sharedView();
    // If the delegate refuses, neither the text nor any event changes.
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldClear(*this))
        return;
    m_text.clear();
    sendActionsForControlEvents(ControlEvent::EditingChanged);
}

// --- Responder ---

bool TextField::canBecomeFirstResponder() const
{
    return isEnabled();
}

bool TextField::becomeFirstResponder()
{
    if (isFirstResponder())
        return true;
    if (!canBecomeFirstResponder())
        return false;
    auto protector = sharedView();
    // The delegate is asked before the responder chain changes, so a refusal leaves the current
    // first responder in place.
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldBeginEditing(*this))
        return false;
    if (!Control::becomeFirstResponder())
        return false;
    m_editing = true;
    // `m_editing` is set before the layout pass, so a left view in a while-editing mode is shown
    // before the delegate and targets hear of the change.
    layoutSubviews();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidBeginEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidBegin);
    return true;
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder())
        return true;
    auto protector = sharedView();
    // A refusal here keeps the field first responder and the keyboard up.
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldEndEditing(*this))
        return false;
    if (!Control::resignFirstResponder())
        return false;
    m_editing = false;
    layoutSubviews();
    if (auto delegate = m_delegate.lock())
        delegate->textFieldDidEndEditing(*this);
    sendActionsForControlEvents(ControlEvent::EditingDidEnd);
    return true;
}

bool TextField::offerChange(TextRange range, const std::string& replacement)
{
    auto delegate = m_delegate.lock();
    // With no delegate, or one that is gone, every change is allowed.
    return !delegate || delegate->textFieldShouldChangeCharactersInRange(*this, range, replacement);
}

bool TextField::keyboardTypes(const std::string& character) const
{
    // `character` must be non-empty. The control-character test runs first, so a NUL byte never
    // reaches `strchr`, where it would match the string's terminator.
    auto lead = static_cast<unsigned char>(character.front());
    if (character.size() == 1 && (lead < 0x20 || lead == 0x7F))
        return false; // one line: no line breaks, tabs or other control characters
    const char* extras = padExtras(m_keyboardType);
    if (!extras)
        return true;
    // The phone's pads have no letters, and their digits are ASCII.
    return character.size() == 1 && (std::isdigit(lead) || std::strchr(extras, lead));
}

void TextField::insertText(const std::string& text)
{
    auto protector = sharedView();
    // Characters are offered one by one as inserts at the end, because the caret is there. A
    // character that is refused is skipped, and the following ones are still offered.
    for (const auto& character : Text::characters(text)) {
        if (!keyboardTypes(character) || !offerChange({ Text::length(m_text), 0 }, character))
            continue;
        m_text += character;
        sendActionsForControlEvents(ControlEvent::EditingChanged);
    }
}

void TextField::paste()
{
    auto pasted = Pasteboard::generalPasteboard().string();
    if (!pasted)
        return;
    std::string taken;
    // Filtering happens before the delegate is asked, so the delegate sees the whole filtered
    // paste as one replacement, and a refusal drops all of it.
    for (const auto& character : Text::characters(*pasted))
        if (keyboardTypes(character))
            taken += character;
    if (taken.empty())
        return;
    auto protector = sharedView();
    if (!offerChange({ Text::length(m_text), 0 }, taken))
        return;
    m_text += taken;
    sendActionsForControlEvents(ControlEvent::EditingChanged);
}

void TextField::deleteBackward()
{
    if (m_text.empty())
        return;
    auto protector = sharedView();
    std::size_t start = m_text.size() - 1;
    // Steps back over UTF-8 continuation bytes (10xxxxxx) to the lead byte of the last character.
    // For "a😀" the four-byte emoji gives start 1, two units, and the range {length−2, 2}.
    while (start > 0 && (static_cast<unsigned char>(m_text[start]) & 0xC0) == 0x80)
        --start;
    std::size_t units = utf16Units(m_text.substr(start));
    if (!offerChange({ Text::length(m_text) - units, units }, {}))
        return;
    m_text.erase(start);
    sendActionsForControlEvents(ControlEvent::EditingChanged);
}

void TextField::returnKeyPressed()
{
    auto protector = sharedView();
    if (auto delegate = m_delegate.lock(); delegate && !delegate->textFieldShouldReturn(*this))
        return;
    // A field whose owner listens for the end-on-exit event closes the keyboard.
    if (hasTargets(ControlEvent::EditingDidEndOnExit)) {
        sendActionsForControlEvents(ControlEvent::EditingDidEndOnExit);
        resignFirstResponder();
    }
}

void TextField::didEndTracking(const Touch& touch, bool inside)
{
    if (!inside)
        return;
    // The touch area is the button grown by 5 points on each side, a 29-point square.
    if (isClearButtonShown() && clearButtonRect().insetBy(-5, -5).contains(touch.locationInView(this))) {
        clear();
        // Clearing an unfocused field also starts editing it, as a plain tap would.
        if (!m_editing)
            becomeFirstResponder();
        return;
    }
    becomeFirstResponder();
}

void TextField::layoutSubviews()
{
    if (!m_leftView)
        return;
    Rect left = m_leftView->frame();
    // The left view keeps its own size and is pinned to x = 0, centred vertically. Hiding it by
    // mode is what lets `textRect` drop its space.
    m_leftView->setFrame({ 0, (bounds().height() - left.height()) / 2, left.width(), left.height() });
    m_leftView->setHidden(!shows(m_leftViewMode));
}

void TextField::draw(Painter& painter)
{
    Rect b = bounds();
    switch (m_borderStyle) {
    case TextBorderStyle::None:
        break;
    case TextBorderStyle::Line:
        // An inset of half a point puts the centre of the 1-point stroke there, so the whole line
        // lies inside the bounds.
        painter.strokeRect(b.insetBy(0.5, 0.5), 0, { Color::black(), 1, {} });
        break;
    case TextBorderStyle::Bezel:
        painter.strokeRect(b.insetBy(0.5, 0.5), 0, { Color::gray(0.5), 1, {} });
        break;
    case TextBorderStyle::RoundedRect:
        painter.fillRoundedRect(b, 5, Color::white());
        painter.strokeRect(b.insetBy(0.25, 0.25), 5, { Color::rgb(204, 204, 204), 0.5, {} });
        break;
    }

    Rect area = textRect();
    TextStyle style;
    style.font = m_font;
    style.alignment = m_alignment;
    style.numberOfLines = 1;
    style.lineBreak = LineBreakMode::TruncateTail;
    bool editing = isFirstResponder();
    std::string shown = displayedText();
    // Only needed while editing, to place the scrolled text and the caret.
    double shownWidth = editing && !shown.empty() ? TextMeasurer::boundingSize(shown, m_font, 0).width : 0;
    if (m_text.empty()) {
        if (!m_placeholder.empty()) {
            style.color = Color::gray(0.7);
            painter.drawText(m_placeholder, area, style);
        }
    } else if (editing) {
        // Set from its start with no width to fill, so nothing is cut with "…"; the clip
        // hides what has slid out of the field.
        double start = editingTextStart(area, shownWidth);
        style.color = m_textColor;
        style.alignment = TextAlignment::Left;
        style.lineBreak = LineBreakMode::Clip;
        painter.save();
        painter.clipToRect(area);
        // The width is at least the text's own, so the drawing never truncates; the clip set above
        // hides whatever has slid past the field's edges.
        painter.drawText(shown, { start, area.minY(), std::max(shownWidth, area.maxX() - start), area.height() }, style);
        painter.restore();
    } else {
        style.color = m_textColor;
        painter.drawText(shown, area, style);
    }

    // A steady caret after the last character while the field takes the keyboard.
    if (editing) {
        // Clamped to the area's left edge, which keeps the caret visible when the text is empty or
        // scrolled.
        double x = std::max(area.minX(), editingTextStart(area, shownWidth) + shownWidth);
        // For a 17-point font the caret is 20.4 high, unless the field is shorter.
        double height = std::min(area.height(), m_font.size * 1.2);
        painter.fillRect({ x, area.midY() - height / 2, caretWidth, height }, Color::systemBlue());
    }

    if (isClearButtonShown()) {
        Rect r = clearButtonRect();
        Point c = r.center();
        Path circle;
        circle.arc(c, r.width() / 2, 0, 2 * M_PI);
        painter.fillPath(circle, Color::gray(0.7));
        StrokeStyle cross { Color::white(), 1.5, {} };
        painter.strokeLine({ c.x - 4, c.y - 4 }, { c.x + 4, c.y + 4 }, cross);
        painter.strokeLine({ c.x + 4, c.y - 4 }, { c.x - 4, c.y + 4 }, cross);
    }
}

double TextField::editingTextStart(const Rect& area, double textWidth) const
{
    double start = area.minX();
    if (m_alignment == TextAlignment::Center)
        start = area.midX() - textWidth / 2;
    else if (m_alignment == TextAlignment::Right)
        start = area.maxX() - textWidth;
    // The caret stands after the last character: a text too long for the field slides
    // left until its end and the caret are in view.
    return std::min(start, area.maxX() - caretWidth - textWidth);
}

std::string TextField::debugDescription() const
{
    std::string text = Control::debugDescription();
    // A secure field never includes its text, only the word "secure".
    if (m_secure)
        text += " secure";
    else if (!m_text.empty())
        text += " '" + m_text + "'";
    if (!m_placeholder.empty())
        text += " placeholder='" + m_placeholder + "'";
    if (m_editing)
        text += " editing";
    return text;
}

}
