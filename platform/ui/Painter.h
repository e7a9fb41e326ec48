#pragma once

#include "platform/foundation/Font.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Geometry.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class Image;

enum class TextAlignment {
    Left,
    Center,
    Right,
    Justified,
    Natural, // left for the app's texts
};

enum class LineBreakMode {
    WordWrap,
    CharWrap,
    Clip,
    TruncateHead,
    TruncateTail,
    TruncateMiddle,
};

// How a block of text is set inside its rectangle.
struct TextStyle {
    Font font = Font::systemFont(17);
    Color color = Color::black();
    TextAlignment alignment { TextAlignment::Left };
    int numberOfLines { 1 }; // 0: as many as fit
    LineBreakMode lineBreak { LineBreakMode::TruncateTail };
    bool verticallyCentered { true }; // labels centre their lines vertically
};

// A path of straight lines and arcs, in the coordinates of the view that draws it.
struct Path {
    enum class Op { MoveTo, LineTo, Arc, Close };
    struct Element {
        Op op;
        Point point;               // MoveTo / LineTo, or the arc's centre
        double radius { 0 };       // Arc
        double startAngle { 0 };   // Arc, radians
        double endAngle { 0 };     // Arc, radians
        bool clockwise { true };   // Arc
    };
    std::vector<Element> elements;

    Path& moveTo(Point p) { elements.push_back({ Op::MoveTo, p }); return *this; }
    Path& lineTo(Point p) { elements.push_back({ Op::LineTo, p }); return *this; }
    Path& arc(Point centre, double radius, double start, double end, bool clockwise = true)
    {
        elements.push_back({ Op::Arc, centre, radius, start, end, clockwise });
        return *this;
    }
    Path& close() { elements.push_back({ Op::Close, {} }); return *this; }
    static Path rect(const Rect&);
    static Path roundedRect(const Rect&, double radius);
};

struct StrokeStyle {
    Color color = Color::black();
    double lineWidth { 1 };
    std::vector<double> dashes; // on, off, on, off ... in points; empty: solid
};

// Everything a view shows goes through a painter: the renderer paints pixels with it,
// and tests record the calls to read what is on screen. Coordinates are those of the
// view being drawn; the tree walk moves the origin and applies each view's transform.
class Painter {
public:
    virtual ~Painter() = default;

    // save/restore nest; restore brings back the transform, clip and alpha of the
    // matching save.
    virtual void save() = 0;
    virtual void restore() = 0;
    virtual void translate(double dx, double dy) = 0;
    virtual void concatTransform(const AffineTransform&) = 0;
    // Intersects the clip with the rectangle, its corners rounded by the radius.
    virtual void clipToRect(const Rect&, double cornerRadius = 0) = 0;
    // Multiplies the opacity of everything drawn until the matching restore.
    virtual void multiplyAlpha(double alpha) = 0;

    virtual void fillRect(const Rect&, const Color&) = 0;
    virtual void fillRoundedRect(const Rect&, double cornerRadius, const Color&) = 0;
    virtual void strokeRect(const Rect&, double cornerRadius, const StrokeStyle&) = 0;
    virtual void strokeLine(Point from, Point to, const StrokeStyle&) = 0;
    virtual void fillPath(const Path&, const Color&) = 0;
    virtual void strokePath(const Path&, const StrokeStyle&) = 0;

    // The image scaled into the rectangle. `tint` recolours template images.
    virtual void drawImage(const Image&, const Rect&, const std::optional<Color>& tint = std::nullopt) = 0;

    virtual void drawText(const std::string& text, const Rect&, const TextStyle&) = 0;
    // Runs without a colour or font take the style's.
    virtual void drawAttributedText(const AttributedString&, const Rect&, const TextStyle&) = 0;
};

}
