#pragma once

#include "platform/foundation/Font.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Geometry.h"

#include <optional>
#include <string>
#include <vector>

namespace platform {

// A text with colour and font runs. Ranges are in UTF-16 code units, as the app counts
// characters; a run that reaches past the end is cut at the end.
class AttributedString {
public:
    struct Run {
        TextRange range;
        std::optional<Color> color;
        std::optional<Font> font;
    };
    // A stretch of the text with everything that applies to it resolved.
    struct Segment {
        std::string text;
        TextRange range;
        std::optional<Color> color;
        std::optional<Font> font;
    };

    AttributedString() = default;
    explicit AttributedString(std::string text)
        : m_text(std::move(text))
    {
    }

    const std::string& string() const { return m_text; }
    std::size_t length() const { return Text::length(m_text); }
    const std::vector<Run>& runs() const { return m_runs; }

    // Later runs win where they overlap earlier ones.
    void addColor(const Color&, TextRange range);
    void addFont(const Font&, TextRange range);

    // The text cut into maximal stretches of equal attributes, in order; stretches
    // without any attribute are included (their colour and font are empty).
    std::vector<Segment> segments() const;
    // The colour / font that applies at a UTF-16 index, if any run sets one.
    std::optional<Color> colorAt(std::size_t index) const;
    std::optional<Font> fontAt(std::size_t index) const;

    bool operator==(const AttributedString&) const;

private:
    TextRange clamp(TextRange) const;
    std::string m_text;
    std::vector<Run> m_runs;
};

}
