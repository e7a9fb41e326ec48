#pragma once

#include "platform/ui/Geometry.h"
#include "platform/ui/Painter.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace platform {

class HtmlDocument;

// A page's text placed as the web view shows it: the title in bold over the body's
// blocks, one under the other, each link on a line of its own in the link colour, all
// 8 points apart and 8 points in from the edges. Coordinates are the page's own, its
// top left corner at (0, 0).
//
// Measuring text is what a page costs, so pieces are measured from the top down only
// as far as anyone has looked (layOutThrough), once for each width. What lies below is
// reckoned at the average height of what was measured: the height grows or shrinks as
// the measured part reaches further, and is exact once it reaches the end.
class PageLayout {
public:
    enum class Kind : std::uint8_t { Title, Text, Link };
    struct Piece {
        std::string text;
        // Where a link goes, as written; empty for other pieces (an empty href is still
        // a link to the page itself).
        std::string href;
        Kind kind { Kind::Text };
        // Set once measured.
        double top { 0 };
        double height { 0 };
    };

    static constexpr double margin = 8;
    static constexpr double spacing = 8;

    PageLayout() = default;
    explicit PageLayout(const HtmlDocument&);

    // The width of the page; a new one drops what was measured.
    double width() const { return m_width; }
    void setWidth(double);
    // Measures the pieces that begin above y, those not yet measured.
    void layOutThrough(double y);
    // The page's height, its bottom margin included.
    double height() const;

    // The measured pieces that reach into the band between the two heights, in order.
    std::span<const Piece> piecesWithin(double top, double bottom) const;
    // The measured piece under the point, if any.
    const Piece* pieceAt(Point) const;
    Rect frame(const Piece&) const;

    static const TextStyle& style(Kind);

private:
    static constexpr std::size_t kinds = 3;
    double textWidth() const { return m_width - 2 * margin; }
    double reckonedHeight(Kind) const;

    std::vector<Piece> m_pieces;
    std::size_t m_measured { 0 };
    double m_width { 0 };
    // Where the next piece to be measured goes.
    double m_nextTop { margin };
    // What was measured, by kind, and what is left to measure.
    std::array<double, kinds> m_measuredHeight {};
    std::array<std::size_t, kinds> m_measuredCount {};
    std::array<std::size_t, kinds> m_unmeasuredCount {};
};

}
