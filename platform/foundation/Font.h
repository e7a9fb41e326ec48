#pragma once

#include <string>

typedef struct _PangoContext PangoContext;

namespace platform {

// A font by name and size. Every font is drawn with the faces of FontFamily; a name
// (e.g. "Helvetica-Bold") only says whether it is bold.
struct Font {
    std::string name; // empty: the system font
    double size { 17 };
    bool bold { false };

    static Font systemFont(double size) { return { {}, size, false }; }
    static Font boldSystemFont(double size) { return { {}, size, true }; }
    static Font named(std::string name, double size) { return { std::move(name), size, false }; }
    // The Pango description this font is drawn and measured with.
    std::string pangoDescription() const;
    bool operator==(const Font&) const = default;
};

struct Size {
    double width { 0 };
    double height { 0 };
    bool operator==(const Size&) const = default;
};

// Measures text as it will be drawn: Pango on a cairo context with fixed font options,
// so the same text and font give the same size on every run.
class TextMeasurer {
public:
    // Bounding size of the text laid out as lines from their line-fragment origin,
    // wrapping at maxWidth (<= 0: no wrapping), cut to maxHeight (<= 0: unlimited).
    static Size boundingSize(const std::string& text, const Font&, double maxWidth, double maxHeight = 0);
    // Gives a Pango context the fixed font options text is measured with, so whatever
    // draws text with it (the renderer, the picture drawings) sets it the same way:
    // unhinted metrics make the layout independent of the scale it is drawn at.
    static void applyFontOptions(PangoContext*);
};

}
