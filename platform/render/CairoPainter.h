#pragma once

#include "platform/ui/Painter.h"

#include <string>
#include <unordered_map>
#include <vector>

typedef struct _cairo cairo_t;
typedef struct _PangoContext PangoContext;
typedef struct _PangoLayout PangoLayout;

namespace platform {

// Paints the painter calls of a view tree with cairo, and the text with Pango set up
// exactly as TextMeasurer measures it, so a label sized to its text shows all of it.
// The painter draws on a cairo context that it does not own; the context's current
// transform (the screen scale) stays under everything drawn.
//
// Text is laid out and drawn at the screen scale only, and under a view's scale or turn
// those pixels are transformed, as a phone's layer is: Pango keeps every font it makes,
// and a pop-up growing through a new scale at each frame would leave one behind at each.
class CairoPainter : public Painter {
public:
    explicit CairoPainter(cairo_t*);
    ~CairoPainter() override;
    CairoPainter(const CairoPainter&) = delete;
    CairoPainter& operator=(const CairoPainter&) = delete;

    void save() override;
    void restore() override;
    void translate(double dx, double dy) override;
    void concatTransform(const AffineTransform&) override;
    void clipToRect(const Rect&, double cornerRadius) override;
    void multiplyAlpha(double alpha) override;

    void fillRect(const Rect&, const Color&) override;
    void fillRoundedRect(const Rect&, double cornerRadius, const Color&) override;
    void strokeRect(const Rect&, double cornerRadius, const StrokeStyle&) override;
    void strokeLine(Point from, Point to, const StrokeStyle&) override;
    void fillPath(const Path&, const Color&) override;
    void strokePath(const Path&, const StrokeStyle&) override;

    void drawImage(const Image&, const Rect&, const std::optional<Color>& tint) override;

    void drawText(const std::string& text, const Rect&, const TextStyle&) override;
    void drawAttributedText(const AttributedString&, const Rect&, const TextStyle&) override;

private:
    void setSource(const Color&);
    void addPath(const Path&);
    void addRect(const Rect&, double cornerRadius);
    void applyStroke(const StrokeStyle&);
    void showLayout(const Rect&, const TextStyle&);
    struct Line;
    void showLines(cairo_t*, const std::vector<Line>&, const Color&);
    // Draws the lines at the screen scale on a surface of their own, then that surface
    // through the current transform; false when they are too large for one.
    bool showLinesThroughSurface(const std::vector<Line>&, const Color&);
    // Whether the current transform scales or turns against the screen scale.
    bool turnsOrScales() const;
    // The height of one line of the font, as Pango spaces lines.
    double lineHeight(const Font&);
    bool hidden() const;
    // Whether any of the rectangle lies inside the clip and on the canvas.
    bool showsAnyOf(const Rect&) const;

    struct State {
        double alpha { 1 };
        // Set under a transform that flattens everything (scale 0): nothing shows.
        bool invisible { false };
    };

    cairo_t* m_cr;
    // The screen scale: the context's transform when the painter was made.
    double m_screenScale { 1 };
    PangoContext* m_context { nullptr };
    PangoLayout* m_layout { nullptr };
    State m_state;
    std::vector<State> m_saved;
    std::unordered_map<std::string, double> m_lineHeights;
};

}
