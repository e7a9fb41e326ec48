#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/View.h"

#include <string>

namespace platform {

// Shows an image in its bounds by its content mode (scale to fill by default). An image
// view takes no touches unless told to, so a tap on it goes to the view behind.
class ImageView : public View {
public:
    ImageView();
    explicit ImageView(const Rect& frame);
    explicit ImageView(ImagePtr image);

    const ImagePtr& image() const { return m_image; }
    void setImage(ImagePtr);
    const ImagePtr& highlightedImage() const { return m_highlightedImage; }
    void setHighlightedImage(ImagePtr image) { m_highlightedImage = std::move(image); }
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool on) { m_highlighted = on; }

    // Loads the picture at the URL through the shared image loader. The placeholder
    // shows until it arrives (and stays when loading fails). A later call, or
    // setImage, supersedes a load still under way.
    void setImageWithURL(const std::string& url, ImagePtr placeholder = nullptr, bool refreshCached = false);
    // The URL of the latest load asked for (empty when none).
    const std::string& imageURL() const { return m_imageURL; }

    // The rectangle, in the bounds, that the image covers under the content mode.
    Rect imageRect() const;
    Size sizeThatFits(Size) const override;
    void draw(Painter&) override;
    std::string debugDescription() const override;

private:
    ImagePtr m_image;
    ImagePtr m_highlightedImage;
    bool m_highlighted { false };
    std::string m_imageURL;
    unsigned m_loadGeneration { 0 };
};

}
