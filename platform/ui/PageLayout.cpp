/*
 * Turns a parsed HTML document into a list of text pieces, then measures them lazily. setWidth
 * resets all measuring, layOutThrough measures further down the page as callers look, and height
 * adds a per-kind average estimate for what is still unmeasured. piecesWithin and pieceAt search
 * only the measured prefix, whose pieces are stacked in order.
 */
#include "platform/ui/PageLayout.h"

#include "platform/ui/HtmlDocument.h"
#include "platform/ui/WebView.h"

#include <algorithm>

namespace platform {

namespace {

std::size_t index(PageLayout::Kind kind)
{
    return static_cast<std::size_t>(kind);
}

}

PageLayout::PageLayout(const HtmlDocument& document)
{
    auto blocks = document.blocks();
    m_pieces.reserve(blocks.size() + 1);
    // The title piece exists only when the title is non-empty, and then it is always first.
    if (std::string title = document.title(); !title.empty())
        m_pieces.push_back({ std::move(title), {}, Kind::Title });
    for (auto& block : blocks) {
        // A block with an href, even an empty one, becomes a link.
        if (block.href)
            m_pieces.push_back({ std::move(block.text), std::move(*block.href), Kind::Link });
        else
            m_pieces.push_back({ std::move(block.text), {}, Kind::Text });
    }
    for (const auto& piece : m_pieces)
        ++m_unmeasuredCount[index(piece.kind)];
}

const TextStyle& PageLayout::style(Kind kind)
{
    // Built once. The array order must follow the Kind enum (Title, Text, Link), since it is
    // indexed by the enum value.
    static const std::array<TextStyle, kinds> styles = [] {
        TextStyle title;
        title.font = Font::boldSystemFont(16);
        title.verticallyCentered = false;
        TextStyle text;
        text.font = Font::systemFont(14);
        text.numberOfLines = 0;
        text.lineBreak = LineBreakMode::WordWrap;
        text.verticallyCentered = false;
        TextStyle link = text;
        link.font = Font::systemFont(15);
        link.color = WebView::linkColor();
        return std::array<TextStyle, kinds> { title, text, link };
    }();
    return styles[index(kind)];
}

void PageLayout::setWidth(double width)
{
    // The same width keeps all the work already done.
    if (width == m_width)
        return;
    m_width = width;
    m_measured = 0;
    m_nextTop = margin;
    m_measuredHeight = {};
    m_measuredCount = {};
    m_unmeasuredCount = {};
    for (const auto& piece : m_pieces)
        ++m_unmeasuredCount[index(piece.kind)];
}

void PageLayout::layOutThrough(double y)
{
    // A piece is measured if its top is above y, even when it reaches well past y; m_nextTop may
    // therefore end up below y.
    while (m_measured < m_pieces.size() && m_nextTop < y) {
        Piece& piece = m_pieces[m_measured++];
        piece.top = m_nextTop;
        piece.height = TextMeasurer::boundingSize(piece.text, style(piece.kind).font, textWidth()).height;
        // Measured pieces lie one under the other with spacing between them, which keeps tops and
        // bottoms in rising order.
        m_nextTop += piece.height + spacing;
        std::size_t kind = index(piece.kind);
        m_measuredHeight[kind] += piece.height;
        ++m_measuredCount[kind];
        --m_unmeasuredCount[kind];
    }
}

double PageLayout::reckonedHeight(Kind kind) const
{
    std::size_t at = index(kind);
    if (m_measuredCount[at] > 0)
        return m_measuredHeight[at] / static_cast<double>(m_measuredCount[at]);
    // Nothing of this kind measured yet: a line of its font.
    return style(kind).font.size * 1.2;
}

double PageLayout::height() const
{
    // m_nextTop already includes the spacing after the last measured piece. Because spacing equals
    // margin, that gap serves as the bottom margin once everything is measured.
    double height = m_nextTop;
    for (std::size_t kind = 0; kind < kinds; ++kind)
        if (m_unmeasuredCount[kind] > 0)
            height += static_cast<double>(m_unmeasuredCount[kind]) * (reckonedHeight(static_cast<Kind>(kind)) + spacing);
    return height;
}

std::span<const PageLayout::Piece> PageLayout::piecesWithin(double top, double bottom) const
{
    auto measured = std::span<const Piece>(m_pieces).first(m_measured);
    // Measured pieces lie one under the other, so both their tops and their bottoms rise
    // in order.
    auto first = std::partition_point(measured.begin(), measured.end(), [top](const Piece& piece) { return piece.top + piece.height <= top; });
    // Stops at the first piece that starts at or below the band's bottom.
    auto last = std::partition_point(first, measured.end(), [bottom](const Piece& piece) { return piece.top < bottom; });
    return { first, last };
}

const PageLayout::Piece* PageLayout::pieceAt(Point point) const
{
    auto measured = std::span<const Piece>(m_pieces).first(m_measured);
    // Finds the first piece whose bottom is below the point. The frame check then rejects points
    // in the gap above it or in the side margins.
    auto under = std::partition_point(measured.begin(), measured.end(), [&point](const Piece& piece) { return piece.top + piece.height <= point.y; });
    return under != measured.end() && frame(*under).contains(point) ? &*under : nullptr;
}

Rect PageLayout::frame(const Piece& piece) const
{
    // Inset by the margin on the left and as wide as the text area, whatever the text's real line
    // width.
    return { margin, piece.top, textWidth(), piece.height };
}

}
