/*
 * Keeps colour and font runs in a list in the order they were added and resolves them only when
 * asked. The lookups scan every run and keep the last match, which is why later runs win.
 * segments() cuts the text at every run boundary and merges neighbouring pieces whose resolved
 * attributes match. Equality compares the text and then those resolved segments, so strings built
 * from different run lists are equal when they resolve alike.
 */
#include "platform/ui/AttributedString.h"

#include <algorithm>
#include <set>

namespace platform {

// A range starting at or past the end becomes an empty range at the end. Otherwise its length is
// cut to what remains: with length 10, {8, 5} becomes {8, 2}. The first check guarantees location
// < total, so the subtraction cannot wrap.
TextRange AttributedString::clamp(TextRange range) const
{
    std::size_t total = length();
    if (range.location >= total)
        return { total, 0 };
    range.length = std::min(range.length, total - range.location);
    return range;
}

void AttributedString::addColor(const Color& color, TextRange range)
{
    m_runs.push_back({ clamp(range), color, std::nullopt });
}

void AttributedString::addFont(const Font& font, TextRange range)
{
    m_runs.push_back({ clamp(range), std::nullopt, font });
}

std::optional<Color> AttributedString::colorAt(std::size_t index) const
{
    // The loop never stops early, so the last run that has a colour and covers the index wins.
    // Runs that set only a font are skipped, and empty ranges never match.
    std::optional<Color> found;
    for (const auto& run : m_runs)
        if (run.color && index >= run.range.location && index < run.range.location + run.range.length)
            found = run.color;
    return found;
}

std::optional<Font> AttributedString::fontAt(std::size_t index) const
{
    std::optional<Font> found;
    for (const auto& run : m_runs)
        if (run.font && index >= run.range.location && index < run.range.location + run.range.length)
            found = run.font;
    return found;
}

std::vector<AttributedString::Segment> AttributedString::segments() const
{
    std::size_t total = length();
    // 0 and the end are always cut points. The set sorts the run boundaries and drops duplicates,
    // and clamping keeps every boundary within 0..total.
    std::set<std::size_t> cuts { 0, total };
    for (const auto& run : m_runs) {
        cuts.insert(run.range.location);
        cuts.insert(run.range.location + run.range.length);
    }
    std::vector<Segment> out;
    std::vector<std::size_t> points(cuts.begin(), cuts.end());
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        std::size_t start = points[i], end = points[i + 1];
        if (end <= start || start >= total)
            continue;
        Segment segment { Text::substring(m_text, start, end - start), { start, end - start }, colorAt(start), fontAt(start) };
        // For example, red runs over {0,3} and {3,2} give cuts 0, 3 and 5 and two pieces that
        // resolve alike, so they merge into one segment {0,5}.
        if (!out.empty() && out.back().color == segment.color && out.back().font == segment.font) {
            out.back().text += segment.text;
            out.back().range.length += segment.range.length;
        } else {
            out.push_back(std::move(segment));
        }
    }
    return out;
}

bool AttributedString::operator==(const AttributedString& other) const
{
    if (m_text != other.m_text)
        return false;
    // Comparing resolved segments rather than raw runs ignores how the runs were split or layered.
    auto a = segments(), b = other.segments();
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].range.location != b[i].range.location || a[i].range.length != b[i].range.length || a[i].color != b[i].color || a[i].font != b[i].font)
            return false;
    return true;
}

}
