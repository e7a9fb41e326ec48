#pragma once

#include "tools/make-images/pictures/Ink.h"

#include <string>
#include <vector>

typedef struct _cairo cairo_t;

namespace pictures {

struct Spot {
    double x { 0 };
    double y { 0 };
};

struct Box {
    double x { 0 };
    double y { 0 };
    double width { 0 };
    double height { 0 };

    double maxX() const { return x + width; }
    double maxY() const { return y + height; }
    Spot centre() const { return { x + width / 2, y + height / 2 }; }
    Box inset(double dx, double dy) const { return { x + dx, y + dy, width - 2 * dx, height - 2 * dy }; }
    static Box around(Spot centre, double width, double height) { return { centre.x - width / 2, centre.y - height / 2, width, height }; }
};

enum class Weight { Regular, Bold };
enum class Align { Left, Centre, Right };

// Draws one picture in points: the writer scales the cairo context to the file's
// pixels, so the same drawing makes the 1x, 2x and 3x files. Text is set in the app's
// own CJK face with the font options the renderer uses, so a picture's words look
// like the screen's. Angles are in degrees clockwise from straight up, as the wheel's
// pointer turns.
class PictureCanvas {
public:
    PictureCanvas(cairo_t*, double width, double height);
    PictureCanvas(const PictureCanvas&) = delete;
    PictureCanvas& operator=(const PictureCanvas&) = delete;

    double width() const { return m_width; }
    double height() const { return m_height; }
    Box bounds() const { return { 0, 0, m_width, m_height }; }
    cairo_t* cairo() const { return m_cr; }

    void fill(const Box&, const Ink&, double cornerRadius = 0);
    void stroke(const Box&, const Ink&, double lineWidth, double cornerRadius = 0);
    // Top colour to bottom colour.
    void gradient(const Box&, const Ink& top, const Ink& bottom, double cornerRadius = 0);
    void disc(Spot centre, double radius, const Ink&);
    void ring(Spot centre, double radius, const Ink&, double lineWidth);
    void polygon(const std::vector<Spot>&, const Ink&);
    // Round caps and joins.
    void line(Spot from, Spot to, const Ink&, double lineWidth);
    void polyline(const std::vector<Spot>&, const Ink&, double lineWidth);
    void dashes(Spot from, Spot to, const Ink&, double lineWidth, double on, double off);
    // A ring segment (inner radius 0 for a pie slice) from one angle clockwise to another.
    void sector(Spot centre, double inner, double outer, double fromDegrees, double toDegrees, const Ink&);
    void arc(Spot centre, double radius, double fromDegrees, double toDegrees, const Ink&, double lineWidth);

    // One line of text centred vertically in the box and aligned in it; a text wider
    // than the box is set smaller until it fits.
    void text(const std::string&, const Box&, double size, const Ink&, Weight = Weight::Regular, Align = Align::Centre);
    double textWidth(const std::string&, double size, Weight = Weight::Regular) const;

    // Drawing in a moved or turned frame, between save() and restore().
    void save();
    void restore();
    void translate(double dx, double dy);
    void rotate(double degrees);

    static double radians(double degreesFromUp);

private:
    void roundedPath(const Box&, double radius);
    void setInk(const Ink&);

    cairo_t* m_cr;
    double m_width;
    double m_height;
};

}
