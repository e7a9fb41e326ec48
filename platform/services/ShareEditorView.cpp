/*
 * Builds the editor's views once, top to bottom with a running y: the bar with two buttons around
 * the platform name, a hairline rule, the title and text labels, then the link card. Each label's
 * height comes from textBlock, so the position of everything below it depends on how tall the text
 * above measured.
 */
#include "platform/services/ShareEditorView.h"

#include "platform/foundation/Font.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {

constexpr double margin = 15;
constexpr double buttonWidth = 64;
constexpr double thumbnailSize = 48;

// Taps end in the action on touch-up inside; an empty action makes them do nothing.
std::shared_ptr<Button> barButton(const char* title, const Rect& frame, Color colour, std::function<void()> action)
{
    auto button = std::make_shared<Button>(ButtonType::Custom, frame);
    button->setTitle(std::string(title));
    button->setTitleColor(colour);
    button->setFont(Font::systemFont(16));
    button->addTarget([action = std::move(action)](Control&) {
        if (action)
            action();
    }, ControlEvent::TouchUpInside);
    return button;
}

// A label as high as its text needs at the width, up to the given number of lines.
std::shared_ptr<Label> textBlock(const std::string& text, const Font& font, Color colour, double x, double y, double width, int lines)
{
    // One character's measured height caps the label at the given number of lines: with an
    // 18-point line and two lines, a text measuring 50 high gets a label 36 high.
    double lineHeight = std::ceil(TextMeasurer::boundingSize("字", font, 0).height);
    double height = std::min(std::ceil(TextMeasurer::boundingSize(text, font, width).height), lineHeight * lines);
    auto label = std::make_shared<Label>(Rect { x, y, width, height });
    label->setText(text);
    label->setFont(font);
    label->setTextColor(colour);
    label->setNumberOfLines(lines);
    return label;
}

}

ShareEditorView::ShareEditorView(const std::string& platformName, const ShareContent& content, std::function<void()> published, std::function<void()> cancelled)
{
    setName("the share editor");
    double width = bounds().width();
    auto& sheet = *panel();

    m_cancelButton = barButton("取消", { 0, 0, buttonWidth, barHeight }, Color::gray(0.35), std::move(cancelled));
    sheet.addSubview(m_cancelButton);
    auto name = std::make_shared<Label>(Rect { buttonWidth, 0, width - 2 * buttonWidth, barHeight });
    name->setText(platformName);
    name->setFont(Font::boldSystemFont(16));
    name->setTextColor(Color::gray(0.1));
    name->setTextAlignment(TextAlignment::Center);
    sheet.addSubview(name);
    m_publishButton = barButton("发布", { width - buttonWidth, 0, buttonWidth, barHeight }, Color::systemBlue(), std::move(published));
    sheet.addSubview(m_publishButton);
    auto rule = std::make_shared<View>(Rect { 0, barHeight, width, 0.5 });
    rule->setBackgroundColor(Color::gray(0.8));
    sheet.addSubview(rule);

    double inner = width - 2 * margin;
    // Each block starts a fixed gap below the measured bottom of the one above.
    double y = barHeight + 12;
    m_titleLabel = textBlock(content.title, Font::boldSystemFont(15), Color::gray(0.1), margin, y, inner, 2);
    sheet.addSubview(m_titleLabel);
    y = m_titleLabel->frame().maxY() + 8;
    // An empty text falls back to the description.
    const std::string& text = content.text.empty() ? content.description : content.text;
    m_textLabel = textBlock(text, Font::systemFont(13), Color::gray(0.35), margin, y, inner, 4);
    sheet.addSubview(m_textLabel);
    y = m_textLabel->frame().maxY() + 12;

    // The card the platform would post: the picture's place and the link.
    double linkX = content.image ? 8 + thumbnailSize + 8 : 8;
    // With a picture the link starts at 8 + 48 + 8 = 64, otherwise at 8, and leaves 8 free on the
    // card's right.
    m_linkLabel = textBlock(content.url, Font::systemFont(12), Color::rgb(60, 90, 140), linkX, 8, inner - linkX - 8, 4);
    // The card is at least 64 high, the thumbnail with 8 above and below, and grows for a taller
    // link, which is then centred vertically.
    double cardHeight = std::max(thumbnailSize + 16, m_linkLabel->frame().height() + 16);
    m_linkLabel->setFrame({ linkX, (cardHeight - m_linkLabel->frame().height()) / 2, m_linkLabel->frame().width(), m_linkLabel->frame().height() });
    auto card = std::make_shared<View>(Rect { margin, y, inner, cardHeight });
    card->setBackgroundColor(Color::gray(0.95));
    if (content.image) {
        auto thumbnail = std::make_shared<Label>(Rect { 8, (cardHeight - thumbnailSize) / 2, thumbnailSize, thumbnailSize });
        thumbnail->setBackgroundColor(Color::gray(0.82));
        thumbnail->setText("图片");
        thumbnail->setFont(Font::systemFont(11));
        thumbnail->setTextColor(Color::white());
        thumbnail->setTextAlignment(TextAlignment::Center);
        card->addSubview(thumbnail);
    }
    card->addSubview(m_linkLabel);
    sheet.addSubview(card);

    // The sheet's top sits at the bounds' bottom edge, and its height ends 24 below the card.
    sheet.setFrame({ 0, bounds().height(), width, card->frame().maxY() + 24 });
}

}
