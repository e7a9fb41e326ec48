/*
 * Builds the ad pop-up card entirely in its constructor. Each part is placed from the frame of the
 * part above it: the icon and bold title share a row, then come a dotted-rule image, the wrapped
 * ad text and the centred reward line. The two image buttons are both made by addButton. Their
 * taps go through click to the handler the screen sets, which receives the tapped button's tag.
 */
#include "rewards/DetailAdvermentView.h"

#include "platform/foundation/Values.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "support/PopInAnimation.h"

using namespace platform;

DetailAdvermentView::DetailAdvermentView(const Rect& frame, const std::shared_ptr<AdverAdList>& model)
    : View(frame)
{
    double w = frame.width();
    double h = frame.height();
    setBackgroundColor(Color::rgb(245, 245, 245));
    setCornerRadius(5);
    setClipsToBounds(true);

    // The close button is 20 by 20, inset 5 from the top and right edges. The action button
    // overhangs the card by one point on the left, right and bottom. setClipsToBounds above cuts
    // that overhang off.
    addButton({ w - 25, 5, 20, 20 }, closeTag, "advetCancel");
    addButton({ -1, h - 40, w + 2, 41 }, actionTag, "adverclcik");
    PopInAnimation::start(*this);

    // The icon's right edge sits 45 points left of the card's middle. For example, w = 280 gives x
    // = 140 - 60 = 80 and a right edge at 110, so the title starts at 118.
    auto icon = std::make_shared<ImageView>(Rect { w / 2 - 45 - 15, 27 - 15, 30, 30 });
    icon->setImage(Image::named("rewardImg"));
    addSubview(icon);

    m_titleLabel = std::make_shared<Label>(Rect { icon->frame().maxX() + 8, 12, 100, 30 });
    m_titleLabel->setFont(Font::named("Helvetica-Bold", 13));
    // With no model, the title is empty, the text is only the indent and the reward reads 0.00.
    m_titleLabel->setText(model ? Values::shownText(model->title()) : std::string());
    addSubview(m_titleLabel);

    auto rule = std::make_shared<ImageView>(Rect { 10, icon->frame().maxY() + 5, w - 20, 2 });
    rule->setImage(Image::named("xuxian"));
    addSubview(rule);

    // The text gets a third of the card's height whatever its length. Zero lines lets it wrap
    // within that height.
    m_textLabel = std::make_shared<Label>(Rect { 20, rule->frame().y() + 15, w - 40, h / 3 });
    m_textLabel->setNumberOfLines(0);
    m_textLabel->setFont(Font::systemFont(13));
    m_textLabel->setTextColor(Color::rgb(90, 90, 90));
    m_textLabel->setText("   " + (model ? Values::shownText(model->detailsContent()) : std::string()));
    addSubview(m_textLabel);

    m_rewardLabel = std::make_shared<Label>(Rect { 20, m_textLabel->frame().maxY() + 10, w - 40, 30 });
    m_rewardLabel->setTextAlignment(TextAlignment::Center);
    m_rewardLabel->setFont(Font::named("Helvetica-Bold", 18));
    m_rewardLabel->setTextColor(Color::rgb(29, 139, 94));
    // For example, lijin 1.5 prints as "即可获得1.50元奖励".
    m_rewardLabel->setText(Values::format("即可获得%.2f元奖励", model ? model->lijin() : 0));
    addSubview(m_rewardLabel);
}

std::shared_ptr<Button> DetailAdvermentView::addButton(const Rect& frame, int tag, const char* picture)
{
    auto button = std::make_shared<Button>(ButtonType::Custom, frame);
    button->setTag(tag);
    button->setBackgroundImage(Image::named(picture));
    // The button lives in this card: it never outlasts it.
    button->addTarget([this](Control& sender) { click(static_cast<Button&>(sender)); }, ControlEvent::TouchUpInside);
    addSubview(button);
    return button;
}

void DetailAdvermentView::click(Button& sender)
{
    // Until the screen sets a handler, taps do nothing.
    if (m_didSelectedBtn)
        m_didSelectedBtn(sender.tag());
}
