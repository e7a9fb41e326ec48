/*
 * Implements a painter that draws nothing and stores each call as a PaintEntry, for tests to read
 * what is on screen. A State of transform, clip and alpha is updated by translate,
 * concatTransform, clipToRect and multiplyAlpha, and save and restore push and pop it. Every draw
 * call passes through begin, which stamps the current State onto a new entry and maps its
 * rectangle to window coordinates, then through add. record sets up the ancestors' transform and
 * alpha before the view tree draws. texts, imageNames and hasText read only visible entries.
 */
#include "platform/ui/RecordingPainter.h"

#include "platform/ui/Image.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"

#include <cstdio>
#include <limits>
#include <sstream>

namespace platform {

namespace {

// Large enough to hold anything on screen, small enough to stay exact in doubles.
Rect unlimited() { return { -1e7, -1e7, 2e7, 2e7 }; }

// Out-of-range kinds are described as "?".
const char* kindName(PaintEntry::Kind kind)
{
    switch (kind) {
    case PaintEntry::Kind::FillRect: return "fill";
    case PaintEntry::Kind::FillRoundedRect: return "fill-rounded";
    case PaintEntry::Kind::StrokeRect: return "stroke";
    case PaintEntry::Kind::Line: return "line";
    case PaintEntry::Kind::FillPath: return "fill-path";
    case PaintEntry::Kind::StrokePath: return "stroke-path";
    case PaintEntry::Kind::Image: return "image";
    case PaintEntry::Kind::Text: return "text";
    case PaintEntry::Kind::AttributedText: return "attributed-text";
    }
    return "?";
}

}

std::string PaintEntry::describe() const
{
    std::ostringstream out;
    out << kindName(kind);
    // Sizes are printed with %g, so 17 prints as "17" and 13.5 as "13.5". An empty font name
    // prints as "system".
    if (kind == Kind::Text || kind == Kind::AttributedText) {
        char size[32];
        std::snprintf(size, sizeof size, "%g", style.font.size);
        out << " \"" << text << "\" font " << (style.font.name.empty() ? "system" : style.font.name) << " " << size << (style.font.bold ? " bold" : "") << " " << style.color.description();
    } else if (kind == Kind::Image) {
        out << " " << (imageName.empty() ? "(loaded)" : imageName);
    } else if (kind == Kind::Line) {
        char line[96];
        std::snprintf(line, sizeof line, " (%g,%g)-(%g,%g) width %g", from.x, from.y, to.x, to.y, lineWidth);
        out << line << " " << color.description();
    } else {
        out << " " << color.description();
    }
    out << " " << rect.description();
    // Alpha only appears when it is below 1, keeping fully opaque lines short.
    if (alpha < 1)
        out << " alpha " << alpha;
    if (clippedAway)
        out << " (clipped)";
    return out.str();
}

RecordingPainter::RecordingPainter()
{
    // Starts with an unlimited clip, so nothing drawn is clipped away until a view clips.
    m_state.clip = unlimited();
}

void RecordingPainter::record(View& view)
{
    // Layout runs first so frames are current. Going through the window lays out the whole window,
    // not just this subtree.
    if (Window* window = view.window())
        window->layoutIfNeeded();
    else
        view.layoutIfNeeded();
    // The matching restore at the end drops the ancestors' transform and alpha, so a later record
    // starts from the same state.
    save();
    if (View* parent = view.superview()) {
        // Start from the superview's coordinates as they lie in the window.
        Point origin = parent->convertPointToView({ 0, 0 }, nullptr);
        Point unitX = parent->convertPointToView({ 1, 0 }, nullptr);
        Point unitY = parent->convertPointToView({ 0, 1 }, nullptr);
        // The transform is rebuilt from where the parent's origin and unit axes land in the
        // window. For example, a parent at window (10,20) with no scale gives origin (10,20),
        // unitX (11,20) and unitY (10,21), hence {1,0,0,1,10,20}.
        concatTransform({ unitX.x - origin.x, unitX.y - origin.y, unitY.x - origin.x, unitY.y - origin.y, origin.x, origin.y });
        // Hidden or transparent ancestors hide this view too.
        for (View* v = parent; v; v = v->superview()) {
            // Once a hidden ancestor sets alpha to 0, the later multiplications keep it 0.
            if (v->isHidden())
                m_state.alpha = 0;
            else
                m_state.alpha *= v->presentationAlpha();
        }
    }
    view.drawTree(*this);
    restore();
}

void RecordingPainter::clear()
{
    // Only the entries are dropped; the current state and the save stack are untouched.
    m_entries.clear();
}

std::vector<std::string> RecordingPainter::texts() const
{
    std::vector<std::string> out;
    for (const auto& entry : m_entries)
        if ((entry.kind == PaintEntry::Kind::Text || entry.kind == PaintEntry::Kind::AttributedText) && entry.isVisible())
            out.push_back(entry.text);
    return out;
}

std::vector<std::string> RecordingPainter::imageNames() const
{
    std::vector<std::string> out;
    for (const auto& entry : m_entries)
        if (entry.kind == PaintEntry::Kind::Image && entry.isVisible())
            out.push_back(entry.imageName);
    return out;
}

bool RecordingPainter::hasText(const std::string& text) const
{
    // Matches whole strings exactly, against a fresh list of visible texts on each call.
    for (const auto& t : texts())
        if (t == text)
            return true;
    return false;
}

std::string RecordingPainter::describe() const
{
    std::string out;
    for (const auto& entry : m_entries)
        out += entry.describe() + "\n";
    return out;
}

void RecordingPainter::save()
{
    m_saved.push_back(m_state);
}

void RecordingPainter::restore()
{
    // An unmatched restore is ignored rather than emptying the state.
    if (m_saved.empty())
        return;
    m_state = m_saved.back();
    m_saved.pop_back();
}

void RecordingPainter::translate(double dx, double dy)
{
    // Uses the same order of composition as concatTransform, so translate(dx, dy) equals
    // concatenating a translation.
    m_state.ctm = AffineTransform::translation(dx, dy).concat(m_state.ctm);
}

void RecordingPainter::concatTransform(const AffineTransform& t)
{
    m_state.ctm = t.concat(m_state.ctm);
}

void RecordingPainter::clipToRect(const Rect& rect, double)
{
    Rect onScreen = m_state.ctm.apply(rect);
    // When the two do not meet, the clip becomes a zero-size rectangle at the new rectangle's
    // corner, so nested clips stay empty too. The corner radius is not taken into account.
    m_state.clip = m_state.clip.intersects(onScreen) ? m_state.clip.intersection(onScreen) : Rect { onScreen.x(), onScreen.y(), 0, 0 };
}

void RecordingPainter::multiplyAlpha(double alpha)
{
    m_state.alpha *= alpha;
}

// Fills the fields every kind shares: the local and window rectangles, the clip, alpha and
// transform in force, and whether the entry falls wholly outside the clip.
PaintEntry RecordingPainter::begin(PaintEntry::Kind kind, const Rect& local)
{
    PaintEntry entry;
    entry.kind = kind;
    entry.localRect = local;
    entry.rect = m_state.ctm.apply(local);
    entry.clip = m_state.clip;
    entry.alpha = m_state.alpha;
    entry.transform = m_state.ctm;
    // A zero-width line still shows; test the clip against its box grown a little.
    Rect test = entry.rect.isEmpty() ? entry.rect.insetBy(-0.01, -0.01) : entry.rect;
    entry.clippedAway = !m_state.clip.intersects(test);
    return entry;
}

void RecordingPainter::add(PaintEntry entry)
{
    m_entries.push_back(std::move(entry));
}

// An arc counts with its whole circle's box, not just its sweep. For a rounded rectangle each
// corner circle's box stays inside the rectangle, so the bounds match it.
Rect RecordingPainter::pathBounds(const Path& path)
{
    double x0 = std::numeric_limits<double>::max(), y0 = x0, x1 = -x0, y1 = -x0;
    auto include = [&](Point p) {
        x0 = std::min(x0, p.x);
        y0 = std::min(y0, p.y);
        x1 = std::max(x1, p.x);
        y1 = std::max(y1, p.y);
    };
    for (const auto& e : path.elements) {
        if (e.op == Path::Op::Arc) {
            include({ e.point.x - e.radius, e.point.y - e.radius });
            include({ e.point.x + e.radius, e.point.y + e.radius });
        } else if (e.op != Path::Op::Close) {
            include(e.point);
        }
    }
    // A path with no points, or only Close elements, has no bounds and yields an empty rectangle.
    if (x0 > x1)
        return {};
    return { x0, y0, x1 - x0, y1 - y0 };
}

void RecordingPainter::fillRect(const Rect& rect, const Color& color)
{
    auto entry = begin(PaintEntry::Kind::FillRect, rect);
    entry.color = color;
    add(std::move(entry));
}

void RecordingPainter::fillRoundedRect(const Rect& rect, double radius, const Color& color)
{
    auto entry = begin(PaintEntry::Kind::FillRoundedRect, rect);
    entry.color = color;
    entry.cornerRadius = radius;
    add(std::move(entry));
}

void RecordingPainter::strokeRect(const Rect& rect, double radius, const StrokeStyle& stroke)
{
    auto entry = begin(PaintEntry::Kind::StrokeRect, rect);
    entry.color = stroke.color;
    entry.cornerRadius = radius;
    entry.lineWidth = stroke.lineWidth;
    entry.dashes = stroke.dashes;
    add(std::move(entry));
}

void RecordingPainter::strokeLine(Point from, Point to, const StrokeStyle& stroke)
{
    // The entry's rectangle is the endpoints' box, used for clipping. The endpoints themselves are
    // stored already mapped into window coordinates.
    Rect box { std::min(from.x, to.x), std::min(from.y, to.y), std::fabs(to.x - from.x), std::fabs(to.y - from.y) };
    auto entry = begin(PaintEntry::Kind::Line, box);
    entry.from = m_state.ctm.apply(from);
    entry.to = m_state.ctm.apply(to);
    entry.color = stroke.color;
    entry.lineWidth = stroke.lineWidth;
    entry.dashes = stroke.dashes;
    add(std::move(entry));
}

void RecordingPainter::fillPath(const Path& path, const Color& color)
{
    auto entry = begin(PaintEntry::Kind::FillPath, pathBounds(path));
    entry.color = color;
    add(std::move(entry));
}

void RecordingPainter::strokePath(const Path& path, const StrokeStyle& stroke)
{
    auto entry = begin(PaintEntry::Kind::StrokePath, pathBounds(path));
    entry.color = stroke.color;
    entry.lineWidth = stroke.lineWidth;
    entry.dashes = stroke.dashes;
    add(std::move(entry));
}

void RecordingPainter::drawImage(const Image& image, const Rect& rect, const std::optional<Color>& tint)
{
    auto entry = begin(PaintEntry::Kind::Image, rect);
    entry.imageName = image.name();
    // An empty name marks an image that was loaded rather than taken from the bundle.
    entry.imageIsLoaded = image.name().empty();
    entry.tint = tint;
    add(std::move(entry));
}

void RecordingPainter::drawText(const std::string& text, const Rect& rect, const TextStyle& style)
{
    auto entry = begin(PaintEntry::Kind::Text, rect);
    entry.text = text;
    entry.style = style;
    // The style's colour is also copied into color, so every kind of entry carries its colour in
    // the same field.
    entry.color = style.color;
    add(std::move(entry));
}

void RecordingPainter::drawAttributedText(const AttributedString& text, const Rect& rect, const TextStyle& style)
{
    auto entry = begin(PaintEntry::Kind::AttributedText, rect);
    // The plain string is kept in text so that texts() and hasText match attributed text the same
    // way as plain text.
    entry.text = text.string();
    entry.attributed = text;
    entry.style = style;
    entry.color = style.color;
    add(std::move(entry));
}

}
