/*
 * Builds a panel of white boxes: the day's ad over the lucky draw at top left, mall and payout
 * below it, and on the right the invitation or commission above the coming task reward. Each
 * tappable area is a clear button whose tag goes through btnClick to the selected-button callback.
 * The setters fill the boxes later, and the invitation text also decides which tag the invite
 * button reports.
 */
#include "rewards/MyMiddleView.h"

#include "platform/foundation/Text.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Image.h"
#include "support/MyTool.h"

using namespace platform;

namespace {

const Color grey = Color::rgb(90, 90, 90);
const Color orange = Color::rgb(252, 99, 37);
const Color ruleColour = Color::rgb(239, 239, 239);

// Returns a frame of the given size around a centre; centred({35, 31.25}, {40, 40}) gives {15,
// 11.25, 40, 40}.
Rect centred(Point centre, Size size)
{
    return { centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height };
}

std::shared_ptr<View> rule(const Rect& frame)
{
    auto view = std::make_shared<View>(frame);
    view->setBackgroundColor(ruleColour);
    return view;
}

std::shared_ptr<ImageView> picture(const char* name, const Rect& frame)
{
    auto view = std::make_shared<ImageView>(frame);
    view->setImage(Image::named(name));
    return view;
}

std::shared_ptr<Label> label(const Rect& frame, const std::string& text, double fontSize, const Color& colour)
{
    auto view = std::make_shared<Label>(frame);
    view->setText(text);
    view->setFont(Font::systemFont(fontSize));
    view->setTextColor(colour);
    return view;
}

}

MyMiddleView::MyMiddleView(const Rect& frame)
    : View(frame)
{
    // The scroll view's grey shows through the gaps between the white boxes.
    setBackgroundColor(Color::clear());
    double w = frame.width();
    // The left boxes are 2 points narrower than half. At width 320 they are 158 wide and the share
    // box starts at 160.
    buildRewardView(w / 2 - 2);
    buildExchangeView(w / 2 - 2);
    buildShareView(w / 2, w / 2);
}

void MyMiddleView::buildRewardView(double width)
{
    // The box is 125 high. 31.25 and 93.75 are the middles of its upper and lower halves, and the
    // rule at 61.5 splits them.
    m_rewardView = std::make_shared<ImageView>(Rect { 0, 0, width, 125 });
    m_rewardView->setBackgroundColor(Color::white());
    m_rewardView->setUserInteractionEnabled(true);
    addSubview(m_rewardView);

    // Upper half: the ad of the day, or its placeholder over the logo and text.
    m_adverImgView = std::make_shared<ImageView>(centred({ 35, 31.25 }, { 40, 40 }));
    m_rewardView->addSubview(m_adverImgView);
    m_desLabel = label({ 65, 10, width - 70, 42.5 }, "", 11, grey);
    m_desLabel->setNumberOfLines(0);
    m_rewardView->addSubview(m_desLabel);
    // Spans the upper half above the rule; setModel moves it in front of or behind the logo and
    // text.
    m_placeImageView = std::make_shared<ImageView>(Rect { 0, 0, width, 61.5 });
    m_rewardView->addSubview(m_placeImageView);
    // Added after the ad's views so it lies on top and takes taps from y 5 to 57.5.
    addButton(*m_rewardView, centred({ width / 2, 31.25 }, { width, 52.5 }), adTag);

    m_rewardView->addSubview(rule({ 0, 61.5, width, 2 }));

    // Lower half: the lucky draw.
    m_rewardView->addSubview(picture("rewardImg", centred({ 35, 93.75 }, { 40, 40 })));
    m_rewardView->addSubview(label({ 65, 72.5, width - 70, 42.5 }, "免费抽奖", 14, Color::rgb(54, 54, 54)));
    addButton(*m_rewardView, centred({ width / 2, 93.75 }, { width, 52.5 }), luckyDrawTag);
}

void MyMiddleView::buildExchangeView(double width)
{
    const double boxHeight = 88;
    m_exchangeView = std::make_shared<View>(Rect { 0, 127, width, boxHeight });
    m_exchangeView->setBackgroundColor(Color::white());
    addSubview(m_exchangeView);

    const struct {
        const char* image;
        const char* caption;
        int tag;
    } halves[] = { { "exchageImg", "兑换", mallTag }, { "tixian", "提现", payoutTag } };
    double half = width / 2;
    for (int i = 0; i < 2; ++i) {
        // Centres sit at one and three quarters of the box; at width 158 these are 39.5 and 118.5.
        double x = half / 2 + i * half;
        m_exchangeView->addSubview(picture(halves[i].image, centred({ x, boxHeight / 2 - 12 }, { 31, 31 })));
        auto caption = label(centred({ x, boxHeight / 2 + 18 }, { 60, 20 }), halves[i].caption, 12, grey);
        caption->setTextAlignment(TextAlignment::Center);
        m_exchangeView->addSubview(caption);
    }
    m_exchangeView->addSubview(rule({ half - 1, 0, 2, boxHeight }));
    // The buttons are added last so each one covers its picture and caption.
    for (int i = 0; i < 2; ++i)
        addButton(*m_exchangeView, { i * half, 0, half, boxHeight }, halves[i].tag);
}

void MyMiddleView::buildShareView(double x, double width)
{
    m_shareView = std::make_shared<View>(Rect { x, 0, width, height });
    m_shareView->setBackgroundColor(Color::white());
    addSubview(m_shareView);

    // Upper part: the invitation, or the friends' commission to take.
    m_shareMoneyLabel = label(centred({ width / 2, 35 }, { 90, 50 }), "", 13, Color::black());
    m_shareMoneyLabel->setTextAlignment(TextAlignment::Center);
    m_shareMoneyLabel->setNumberOfLines(0);
    m_shareView->addSubview(m_shareMoneyLabel);
    // Kept so setFriendshareString can change its picture.
    m_shareBtn = addButton(*m_shareView, centred({ width / 2, 85 }, { 85, 35 }), inviteTag);

    m_shareView->addSubview(rule({ 0, 125, width, 2 }));

    // Lower part: what the tasks under way will pay.
    auto caption = label(centred({ width / 2, 155 }, { 80, 15 }), "即将获得礼金", 13, grey);
    m_shareView->addSubview(caption);
    // A centre 9 past the caption's right edge puts the 8-point arrow 5 points after it. At width
    // 160 the caption ends at 120 and the arrow spans 125 to 133.
    m_shareView->addSubview(picture("blackArrow", centred({ caption->frame().maxX() + 5 + 4, 155 }, { 8, 11 })));
    m_missionMoneyLabel = label(centred({ width / 2, 185 }, { 60, 20 }), "", 19, Color::rgb(23, 176, 138));
    m_missionMoneyLabel->setTextAlignment(TextAlignment::Center);
    m_shareView->addSubview(m_missionMoneyLabel);
    m_redImageView = picture("newImgV", { width - 29, 125, 29, 29 });
    m_shareView->addSubview(m_redImageView);
    addButton(*m_shareView, { 10, 135, width - 20, 70 }, taskTag);
}

std::shared_ptr<Button> MyMiddleView::addButton(View& parent, const Rect& frame, int tag)
{
    auto button = std::make_shared<Button>(ButtonType::Custom, frame);
    button->setTag(tag);
    // Only the panel's own buttons call back, and only while the panel shows them.
    button->addTarget([this](Control& sender) { btnClick(static_cast<Button&>(sender)); }, ControlEvent::TouchUpInside);
    parent.addSubview(button);
    return button;
}

void MyMiddleView::btnClick(Button& sender)
{
    int tag = sender.tag();
    // The invitation text begins with 邀 and the commission text does not. With commission shown,
    // or with no text yet, this button reports commissionTag.
    if (tag == inviteTag && !Text::hasPrefix(m_shareMoneyLabel->text(), "邀"))
        tag = commissionTag;
    // The screen may let the panel go while it handles the tap: call a copy, and touch
    // nothing of the panel afterwards.
    if (auto handler = m_selectedBtn)
        handler(tag);
}

void MyMiddleView::setModel(std::shared_ptr<AdverAdList> model)
{
    // With an ad, the placeholder goes behind the logo and text and loses its picture. A logo that
    // is not a string clears the old image.
    if (model) {
        m_rewardView->sendSubviewToBack(m_placeImageView.get());
        m_placeImageView->setImage(nullptr);
        m_desLabel->setText(Values::shownText(model->content()));
        if (auto logo = Values::stringValue(model->logo()))
            m_adverImgView->setImageWithURL(*logo, nullptr, true);
        else
            m_adverImgView->setImage(nullptr);
    } else {
        m_rewardView->bringSubviewToFront(m_placeImageView.get());
        m_placeImageView->setImage(Image::named("adverPlacevi.jpg"));
        m_desLabel->setText("");
        m_adverImgView->setImage(nullptr);
    }
    m_model = std::move(model);
}

void MyMiddleView::setLijinString(std::string text)
{
    // The label adds the unit and the stored string does not, so 5 shows as 5元.
    m_missionMoneyLabel->setText(text + "元");
    m_lijinString = std::move(text);
}

void MyMiddleView::setFriendshareString(const OptionalValue& text)
{
    float commission = Values::floatValue(text);
    AttributedString shown;
    // Any non-zero amount, negative ones too, shows the commission and the lijitixian picture.
    if (commission != 0) {
        // For 1.5 the text is 好友分成礼金1.50元, 11 long: the six-character lead is grey and the amount
        // and unit, from 6 for 5, are orange.
        shown = AttributedString("好友分成礼金" + Values::format("%.2f", commission) + "元");
        shown.addColor(grey, { 0, 6 });
        shown.addColor(orange, { 6, shown.length() - 6 });
        m_shareBtn->setBackgroundImage(Image::named("lijitixian"));
    } else {
        OptionalValue stored = MyTool::getObjectForKey("lijin");
        // Uses the stored lijin value, or 3 when it is empty.
        std::string reward = MyTool::isEmpty(stored) ? "3" : Values::description(stored);
        // With 3 the text is 12 long: 邀请好友注册 is grey and 立得3元奖励 is orange.
        shown = AttributedString("邀请好友注册立得" + reward + "元奖励");
        shown.addColor(grey, { 0, 6 });
        shown.addColor(orange, { 6, 6 });
        m_shareBtn->setBackgroundImage(Image::named("yaoqinghaoyou"));
    }
    m_shareMoneyLabel->setAttributedText(std::move(shown));
}
