/*
 * Shows one image, or the highlighted one while highlighted, placed in the bounds by the content
 * mode. setImageWithURL goes through the shared ImageLoader. Every setImage bumps
 * m_loadGeneration, so only the latest request's reply can change the image.
 */
#include "platform/ui/ImageView.h"

#include "platform/ui/ImageLoader.h"
#include "platform/ui/Painter.h"

#include <algorithm>

namespace platform {

ImageView::ImageView()
{
    setUserInteractionEnabled(false);
}

ImageView::ImageView(const Rect& frame)
    : ImageView()
{
    setFrame(frame);
}

ImageView::ImageView(ImagePtr image)
    : ImageView()
{
    // The view starts at the image's size in points, so an @2x image of 60×40 pixels gives a 30×20
    // frame.
    if (image)
        setFrame({ 0, 0, image->size().width, image->size().height });
    m_image = std::move(image);
}

void ImageView::setImage(ImagePtr image)
{
    m_image = std::move(image);
    ++m_loadGeneration; // a load still under way no longer decides what shows
}

void ImageView::setImageWithURL(const std::string& url, ImagePtr placeholder, bool refreshCached)
{
    // Going through setImage bumps the generation before it is captured, so replies to earlier
    // requests no longer match.
    setImage(std::move(placeholder));
    m_imageURL = url;
    unsigned generation = m_loadGeneration;
    auto weak = weakThis<ImageView>();
    if (weak.expired())
        return; // still being constructed: nothing could receive the picture safely
    // The callback holds the view only weakly, so a pending load does not keep it alive. A nullptr
    // reply leaves the placeholder showing.
    ImageLoader::shared().loadImage(url, [weak, generation](ImagePtr image) {
        auto view = weak.lock();
        if (!view || view->m_loadGeneration != generation || !image)
            return;
        view->m_image = image;
        view->setNeedsDisplay();
    }, refreshCached);
}

Rect ImageView::imageRect() const
{
    const ImagePtr& image = m_highlighted && m_highlightedImage ? m_highlightedImage : m_image;
    Rect b = bounds();
    if (!image)
        return b;
    Size s = image->size();
    if (s.width <= 0 || s.height <= 0)
        return b;
    switch (contentMode()) {
    case ContentMode::ScaleToFill:
        return b;
    case ContentMode::ScaleAspectFit:
    // With bounds 100×50 and a 20×20 image, sx is 5 and sy is 2.5. Fit takes 2.5 and gives a 50×50
    // rect at x 25. Fill takes 5 and gives 100×100 at y −25, spilling past the bounds.
    case ContentMode::ScaleAspectFill: {
        double sx = b.width() / s.width, sy = b.height() / s.height;
        double k = contentMode() == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
        double w = s.width * k, h = s.height * k;
        return { b.midX() - w / 2, b.midY() - h / 2, w, h };
    }
    case ContentMode::Center:
        // The fixed-position modes keep the image at its own point size, whatever the bounds.
        return { b.midX() - s.width / 2, b.midY() - s.height / 2, s.width, s.height };
    case ContentMode::Top:
        return { b.midX() - s.width / 2, b.y(), s.width, s.height };
    case ContentMode::Bottom:
        return { b.midX() - s.width / 2, b.maxY() - s.height, s.width, s.height };
    case ContentMode::Left:
        return { b.x(), b.midY() - s.height / 2, s.width, s.height };
    case ContentMode::Right:
        return { b.maxX() - s.width, b.midY() - s.height / 2, s.width, s.height };
    }
    return b;
}

Size ImageView::sizeThatFits(Size) const
{
    // Measures the normal image only, not the highlighted one.
    return m_image ? m_image->size() : Size {};
}

void ImageView::draw(Painter& painter)
{
    const ImagePtr& image = m_highlighted && m_highlightedImage ? m_highlightedImage : m_image;
    if (!image)
        return;
    std::optional<Color> tint;
    // Only AlwaysTemplate is tinted; Automatic draws the same as AlwaysOriginal here.
    if (image->renderingMode() == ImageRenderingMode::AlwaysTemplate)
        tint = tintColor();
    painter.drawImage(*image, imageRect(), tint);
}

std::string ImageView::debugDescription() const
{
    std::string text = View::debugDescription();
    if (m_image)
        text += m_image->name().empty() ? " image(loaded)" : " image=" + m_image->name();
    return text;
}

}
