#pragma once

#include "platform/foundation/Font.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Painter.h"
#include "platform/ui/View.h"

#include <memory>
#include <optional>
#include <string>

namespace platform {

// One or more lines of text. Plain text takes the label's font, colour and alignment;
// attributed text keeps its own colour and font runs and falls back to the label's
// where a run sets none. Lines are centred vertically in the bounds. Labels take no
// touches unless told to.
class Label : public View {
public:
    Label();
    explicit Label(const Rect& frame);
    // A label in the system font of the given size, the given colour and text.
    static std::shared_ptr<Label> labelWithFrame(const Rect& frame, double fontSize, const Color& textColor, std::string text = {});

    const std::string& text() const { return m_text; }
    // Clears any attributed text.
    void setText(std::string);
    const std::optional<AttributedString>& attributedText() const { return m_attributedText; }
    // Also sets the plain text to the attributed text's string.
    void setAttributedText(AttributedString);

    const Font& font() const { return m_font; }
    void setFont(const Font& font) { m_font = font; }
    const Color& textColor() const { return m_textColor; }
    void setTextColor(const Color& c) { m_textColor = c; }
    TextAlignment textAlignment() const { return m_alignment; }
    void setTextAlignment(TextAlignment a) { m_alignment = a; }
    // 0: as many lines as the bounds hold.
    int numberOfLines() const { return m_numberOfLines; }
    void setNumberOfLines(int n) { m_numberOfLines = n; }
    LineBreakMode lineBreakMode() const { return m_lineBreak; }
    void setLineBreakMode(LineBreakMode m) { m_lineBreak = m; }

    TextStyle textStyle() const;
    // The measured size of the text: one line unbounded when numberOfLines is 1, else
    // wrapped at the given width.
    Size sizeThatFits(Size) const override;
    void draw(Painter&) override;
    std::string debugDescription() const override;

private:
    std::string m_text;
    std::optional<AttributedString> m_attributedText;
    Font m_font = Font::systemFont(17);
    Color m_textColor = Color::black();
    TextAlignment m_alignment { TextAlignment::Left };
    int m_numberOfLines { 1 };
    LineBreakMode m_lineBreak { LineBreakMode::TruncateTail };
};

}
