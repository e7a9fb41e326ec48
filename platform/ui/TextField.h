#pragma once

#include "platform/foundation/Font.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Control.h"
#include "platform/ui/Painter.h"

#include <memory>
#include <string>

namespace platform {

class TextField;

enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, NamePhonePad, EmailAddress, DecimalPad };
enum class ReturnKeyType { Default, Go, Google, Join, Next, Route, Search, Send, Yahoo, Done, EmergencyCall };
// When the clear button or the left view shows.
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };
enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

// Asked and told about editing. Every operation has a default (allow, do nothing).
// Held weakly by the field.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) { }
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) { }
    // Before the text in the range (UTF-16 units of the current text) is replaced by
    // the given text; NO keeps the text as it is.
    virtual bool textFieldShouldChangeCharactersInRange(TextField&, TextRange, const std::string& replacement)
    {
        (void)replacement;
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

// One line of editable text. A tap makes it the first responder (the keyboard comes up
// and the delegate hears of it); typing goes through the delegate one character at a
// time, as keys on the keyboard would, each accepted character sending editing-changed.
// A paste goes to the delegate as one change. Whether typed or pasted, the field takes
// only what its keyboard can type: a number pad's digits, a phone pad's digits and
// "+*#", a decimal pad's digits and "."; and no line breaks or other control characters.
// The caret always stands at the end of the text. Setting the text in code asks no one.
// A secure field shows one dot per character and never shows or describes its text.
// While the field is being edited a text too long for it scrolls, keeping its end and
// the caret in view; otherwise it shows from its start, cut short with "…".
class TextField : public Control {
public:
    TextField();
    explicit TextField(const Rect& frame);

    const std::string& text() const { return m_text; }
    void setText(std::string);
    const std::string& placeholder() const { return m_placeholder; }
    void setPlaceholder(std::string placeholder) { m_placeholder = std::move(placeholder); }
    // What the field shows in place of its text: the text, or dots for a secure field.
    std::string displayedText() const;

    bool isSecureTextEntry() const { return m_secure; }
    void setSecureTextEntry(bool secure) { m_secure = secure; }
    KeyboardType keyboardType() const { return m_keyboardType; }
    void setKeyboardType(KeyboardType type) { m_keyboardType = type; }
    ReturnKeyType returnKeyType() const { return m_returnKeyType; }
    void setReturnKeyType(ReturnKeyType type) { m_returnKeyType = type; }
    TextFieldViewMode clearButtonMode() const { return m_clearButtonMode; }
    void setClearButtonMode(TextFieldViewMode mode) { m_clearButtonMode = mode; }
    TextBorderStyle borderStyle() const { return m_borderStyle; }
    void setBorderStyle(TextBorderStyle);

    const Font& font() const { return m_font; }
    void setFont(const Font& font) { m_font = font; }
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& color) { m_textColor = color; }
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment alignment) { m_alignment = alignment; }

    // A view at the left edge, before the text.
    const std::shared_ptr<View>& leftView() const { return m_leftView; }
    void setLeftView(std::shared_ptr<View>);
    TextFieldViewMode leftViewMode() const { return m_leftViewMode; }
    void setLeftViewMode(TextFieldViewMode mode);

    std::shared_ptr<TextFieldDelegate> delegate() const { return m_delegate.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> delegate) { m_delegate = std::move(delegate); }

    bool isEditing() const { return m_editing; }
    bool isClearButtonShown() const;
    // Where the clear button and the text sit, in the bounds.
    Rect clearButtonRect() const;
    Rect textRect() const;
    // Empties the field as its clear button does: asks the delegate, then sends
    // editing-changed.
    void clear();

    // --- Responder ---
    bool canBecomeFirstResponder() const override;
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void insertText(const std::string&) override;
    void deleteBackward() override;
    void paste() override;
    void returnKeyPressed() override;

    void layoutSubviews() override;
    void draw(Painter&) override;
    std::string debugDescription() const override;

protected:
    void didEndTracking(const Touch&, bool inside) override;

private:
    void setup();
    bool shows(TextFieldViewMode) const;
    bool offerChange(TextRange, const std::string& replacement);
    // Whether the field's keyboard can type this character (one UTF-8 sequence).
    bool keyboardTypes(const std::string& character) const;
    // Where the shown text starts while the field is being edited.
    double editingTextStart(const Rect& area, double textWidth) const;

    std::string m_text;
    std::string m_placeholder;
    bool m_secure { false };
    KeyboardType m_keyboardType { KeyboardType::Default };
    ReturnKeyType m_returnKeyType { ReturnKeyType::Default };
    TextFieldViewMode m_clearButtonMode { TextFieldViewMode::Never };
    TextBorderStyle m_borderStyle { TextBorderStyle::None };
    Font m_font = Font::systemFont(17);
    Color m_textColor = Color::black();
    TextAlignment m_alignment { TextAlignment::Left };
    std::shared_ptr<View> m_leftView;
    TextFieldViewMode m_leftViewMode { TextFieldViewMode::Never };
    std::weak_ptr<TextFieldDelegate> m_delegate;
    bool m_editing { false };
};

}
