#pragma once

#include "platform/foundation/Font.h"
#include "platform/ui/RecordingPainter.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace testing_support {

// How a text field stands on screen, read from a recording of the field as the window
// shows it: the text it draws, its caret, and its text rectangle, all in window
// coordinates. Header-only, so tests of the bare platform can use it too.
//
//   auto phone = TextFieldOnScreen::read(*field);
//   EXPECT_TRUE(phone.showsTheEndWhileEditing());
class TextFieldOnScreen {
public:
    static TextFieldOnScreen read(platform::TextField& field)
    {
        TextFieldOnScreen out;
        out.m_recording.record(field);
        out.m_area = field.convertRectToView(field.textRect(), nullptr);
        for (const auto& entry : out.m_recording.entries()) {
            if (entry.kind == platform::PaintEntry::Kind::Text && entry.isVisible())
                out.m_text = entry;
            if (entry.kind == platform::PaintEntry::Kind::FillRect && entry.color == platform::Color::systemBlue())
                out.m_caret = entry;
        }
        return out;
    }

    const std::optional<platform::PaintEntry>& text() const { return m_text; }
    const std::optional<platform::PaintEntry>& caret() const { return m_caret; }
    const platform::Rect& area() const { return m_area; }
    // Where the drawn text ends, as the one text measurer sets it.
    double textEnd() const
    {
        return m_text->rect.minX() + platform::TextMeasurer::boundingSize(m_text->text, m_text->style.font, 0).width;
    }

    // The whole text is set without "…", its last character and the caret after it
    // inside the text rectangle, and nothing drawn outside that rectangle.
    ::testing::AssertionResult showsTheEndWhileEditing() const
    {
        if (!m_text || !m_caret)
            return failure("no text or no caret");
        if (m_text->style.lineBreak != platform::LineBreakMode::Clip || m_text->rect.width() < textEnd() - m_text->rect.minX() - slack)
            return failure("the text is cut to its rectangle");
        if (!within(m_text->clip.minX(), m_area.minX(), m_area.maxX()) || !within(m_text->clip.maxX(), m_area.minX(), m_area.maxX()))
            return failure("the text is not clipped to the field");
        double end = textEnd();
        if (!within(end, m_area.minX(), m_area.maxX()))
            return failure("the end of the text is outside the field");
        const platform::Rect& caret = m_caret->rect;
        if (std::abs(caret.minX() - end) > slack || !within(caret.minX(), m_area.minX(), m_area.maxX()) || !within(caret.maxX(), m_area.minX(), m_area.maxX()))
            return failure("the caret is not after the text, inside the field");
        return ::testing::AssertionSuccess();
    }

    // The text set in the field's rectangle from its start, cut with "…" where it is too
    // long; no caret.
    ::testing::AssertionResult showsTheStartCutShort() const
    {
        if (!m_text)
            return failure("no text");
        if (m_caret)
            return failure("a caret");
        if (m_text->style.lineBreak != platform::LineBreakMode::TruncateTail || !same(m_text->rect, m_area))
            return failure("the text is not set in the field's rectangle with \"…\"");
        return ::testing::AssertionSuccess();
    }

private:
    static constexpr double slack = 0.01;
    static bool within(double x, double from, double to) { return x >= from - slack && x <= to + slack; }
    static bool same(const platform::Rect& a, const platform::Rect& b)
    {
        return std::abs(a.minX() - b.minX()) < slack && std::abs(a.maxX() - b.maxX()) < slack && std::abs(a.minY() - b.minY()) < slack
            && std::abs(a.maxY() - b.maxY()) < slack;
    }
    ::testing::AssertionResult failure(const std::string& why) const
    {
        return ::testing::AssertionFailure() << why << "; text area " << m_area.minX() << "..." << m_area.maxX() << "\n"
                                             << m_recording.describe();
    }

    platform::RecordingPainter m_recording;
    platform::Rect m_area;
    std::optional<platform::PaintEntry> m_text;
    std::optional<platform::PaintEntry> m_caret;
};

}
