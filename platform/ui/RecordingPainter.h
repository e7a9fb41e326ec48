#pragma once

#include "platform/ui/Painter.h"

#include <string>
#include <vector>

namespace platform {

class View;

// What one painter call drew, in window coordinates.
struct PaintEntry {
    enum class Kind { FillRect, FillRoundedRect, StrokeRect, Line, FillPath, StrokePath, Image, Text, AttributedText };
    Kind kind { Kind::FillRect };
    Rect rect;          // bounding box on screen
    Rect localRect;     // as the view gave it
    Rect clip;          // the clip in force, on screen
    bool clippedAway { false }; // nothing of it is inside the clip
    double alpha { 1 };
    AffineTransform transform; // view coordinates to window coordinates
    Color color;
    double cornerRadius { 0 };
    double lineWidth { 0 };
    std::vector<double> dashes;
    Point from;
    Point to;
    std::string text;         // plain text, or the attributed text's string
    AttributedString attributed;
    TextStyle style;
    std::string imageName;    // bundle name, empty for loaded images
    bool imageIsLoaded { false };
    std::optional<Color> tint;

    bool isVisible() const { return !clippedAway && alpha > 0; }
    // One readable line, e.g. `text "收益" {20, 30, 100, 20} font 21 bold rgba(255,255,255,1)`.
    std::string describe() const;
};

// A painter that draws nothing and remembers every call, with the transform, clip and
// alpha in force, so tests can read what is on screen.
class RecordingPainter : public Painter {
public:
    RecordingPainter();

    // Draws the view's tree (after a layout pass of its window) as it stands on screen:
    // the superviews' transforms are applied, so entries are in window coordinates.
    void record(View& view);

    const std::vector<PaintEntry>& entries() const { return m_entries; }
    void clear();
    // The texts drawn and not clipped away, in drawing order.
    std::vector<std::string> texts() const;
    // Bundle image names drawn and not clipped away, in drawing order.
    std::vector<std::string> imageNames() const;
    bool hasText(const std::string& text) const;
    // Every entry described, one per line.
    std::string describe() const;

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
    struct State {
        AffineTransform ctm;
        Rect clip;
        double alpha { 1 };
    };
    PaintEntry begin(PaintEntry::Kind, const Rect& local);
    void add(PaintEntry);
    static Rect pathBounds(const Path&);

    State m_state;
    std::vector<State> m_saved;
    std::vector<PaintEntry> m_entries;
};

}
