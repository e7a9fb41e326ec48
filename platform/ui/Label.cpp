/*
 * Draws plain or attributed text in the bounds and measures it for layout. Both setters keep
 * m_text filled, so the empty checks, measuring and debug text work the same for either kind.
 * m_attributedText, when set, decides how draw paints.
 */
#include "platform/ui/Label.h"

#include "platform/ui/Painter.h"

#include <algorithm>
#include <cmath>

namespace platform {

Label::Label()
{
    setUserInteractionEnabled(false);
}

Label::Label(const Rect& frame)
    : Label()
{
    setFrame(frame);
}

std::shared_ptr<Label> Label::labelWithFrame(const Rect& frame, double fontSize, const Color& textColor, std::string text)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::systemFont(fontSize));
    label->setTextColor(textColor);
    label->setText(std::move(text));
    return label;
}

void Label::setText(std::string text)
{
    m_text = std::move(text);
    m_attributedText.reset();
}

void Label::setAttributedText(AttributedString text)
{
    // The string is taken before the move, so the plain copy matches the runs.
    m_text = text.string();
    m_attributedText = std::move(text);
}

TextStyle Label::textStyle() const
{
    TextStyle style;
    style.font = m_font;
    style.color = m_textColor;
    style.alignment = m_alignment;
    style.numberOfLines = m_numberOfLines;
    style.lineBreak = m_lineBreak;
    style.verticallyCentered = true;
    return style;
}

Size Label::sizeThatFits(Size size) const
{
    if (m_text.empty())
        return { 0, 0 };
    // A single attributed line is measured run by run: the widths add up, the tallest run sets the
    // height, and a run without a font uses the label's font.
    if (m_attributedText && m_numberOfLines == 1) {
        Size total;
        for (const auto& segment : m_attributedText->segments()) {
            Size s = TextMeasurer::boundingSize(segment.text, segment.font.value_or(m_font), 0);
            total.width += s.width;
            total.height = std::max(total.height, s.height);
        }
        return { std::ceil(total.width), std::ceil(total.height) };
    }
    // A width of 0 means unbounded for a single line. Other labels wrap at the offered width, and
    // multi-line attributed text is measured as plain text in the label's font.
    double maxWidth = m_numberOfLines == 1 ? 0 : size.width;
    double maxHeight = 0;
    // The height cap is the line count times the height of "Ag" in the label's font: 3 lines at 20
    // points give 60. For a 0-line label the cap is left at 0.
    if (m_numberOfLines > 1)
        maxHeight = m_numberOfLines * TextMeasurer::boundingSize("Ag", m_font, 0).height;
    Size s = TextMeasurer::boundingSize(m_text, m_font, maxWidth, maxHeight);
    // The size is rounded up to whole points.
    return { std::ceil(s.width), std::ceil(s.height) };
}

void Label::draw(Painter& painter)
{
    if (m_text.empty())
        return;
    if (m_attributedText)
        painter.drawAttributedText(*m_attributedText, bounds(), textStyle());
    else
        painter.drawText(m_text, bounds(), textStyle());
}

std::string Label::debugDescription() const
{
    return View::debugDescription() + " '" + m_text + "'";
}

}
