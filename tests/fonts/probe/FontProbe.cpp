// Says how the app's text comes out under the font configuration this process was
// started with (tests/fonts runs it as a child with a fontconfig configuration of the
// test's own), one line each:
//   chinese: FAMILY       the face that draws the Chinese of the screens' text
//   latin: FAMILY         the face that draws its Latin letters and digits
//   boxes: N              characters of it that no face draws
//   fitted label: whole   or "cut": a label sized by measuring shows all its text
#include "platform/foundation/Font.h"
#include "platform/render/Renderer.h"
#include "platform/ui/Label.h"

#include <cstdio>
#include <memory>
#include <pango/pangocairo.h>
#include <string>
#include <vector>

using namespace platform;

namespace {

constexpr const char* screenText = "收益Profit 3.95元";

// The family of the face Pango draws each run of the text with, in the app's font.
struct Runs {
    std::vector<std::pair<std::string, std::string>> faceOfText;
    int boxes { 0 };
};

Runs runsOf(const std::string& text)
{
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_t* cr = cairo_create(surface);
    PangoLayout* layout = pango_cairo_create_layout(cr);
    TextMeasurer::applyFontOptions(pango_layout_get_context(layout));
    PangoFontDescription* description = pango_font_description_from_string(Font::systemFont(17).pangoDescription().c_str());
    pango_layout_set_font_description(layout, description);
    pango_font_description_free(description);
    pango_layout_set_text(layout, text.c_str(), static_cast<int>(text.size()));

    Runs runs;
    runs.boxes = pango_layout_get_unknown_glyphs_count(layout);
    for (GSList* item = pango_layout_get_line_readonly(layout, 0)->runs; item; item = item->next) {
        auto* run = static_cast<PangoLayoutRun*>(item->data);
        PangoFontDescription* face = pango_font_describe(run->item->analysis.font);
        runs.faceOfText.emplace_back(text.substr(run->item->offset, run->item->length), pango_font_description_get_family(face));
        pango_font_description_free(face);
    }
    g_object_unref(layout);
    cairo_destroy(cr);
    cairo_surface_destroy(surface);
    return runs;
}

std::string faceDrawing(const Runs& runs, const std::string& part)
{
    for (const auto& [text, face] : runs.faceOfText)
        if (text.find(part) != std::string::npos)
            return face;
    return "?";
}

// A label sized to its measured text shows the same pixels as with room to spare.
bool fittedLabelShowsItWhole(const std::string& text)
{
    auto root = std::make_shared<View>(Rect { 0, 0, 320, 40 });
    root->setBackgroundColor(Color::white());
    auto label = std::make_shared<Label>();
    label->setText(text);
    label->setFont(Font::systemFont(15));
    label->sizeToFit();
    label->setFrame({ 10, 10, label->frame().width(), label->frame().height() });
    root->addSubview(label);
    Renderer renderer({ 320, 40 }, 2);
    renderer.renderView(*root);
    std::vector<Renderer::Pixel> fitted;
    for (int y = 0; y < renderer.pixelHeight(); ++y)
        for (int x = 0; x < renderer.pixelWidth(); ++x)
            fitted.push_back(renderer.readDevicePixel(x, y));
    label->setLineBreakMode(LineBreakMode::Clip);
    label->setFrame({ 10, 10, 300, label->frame().height() });
    renderer.renderView(*root);
    std::size_t i = 0;
    for (int y = 0; y < renderer.pixelHeight(); ++y)
        for (int x = 0; x < renderer.pixelWidth(); ++x)
            if (!(renderer.readDevicePixel(x, y) == fitted[i++]))
                return false;
    return true;
}

}

int main()
{
    Runs runs = runsOf(screenText);
    std::printf("chinese: %s\n", faceDrawing(runs, "收").c_str());
    std::printf("latin: %s\n", faceDrawing(runs, "Profit").c_str());
    std::printf("boxes: %d\n", runs.boxes);
    std::printf("fitted label: %s\n", fittedLabelShowsItWhole(screenText) ? "whole" : "cut");
    return 0;
}
