/*
 * Shows one referral level as three centred labels: people, bonus rate and earnings. The factory
 * sets the level before initCustomFriendDescribView builds the labels. layoutSubviews then sizes
 * them from the view's height, so the labels have no frames until layout runs. Font sizes scale
 * with the screen's height against 568.
 */
#include "rewards/FriendDescribView.h"

#include "platform/ui/Screen.h"

#include <algorithm>
#include <string>

using namespace platform;

std::shared_ptr<FriendDescribView> FriendDescribView::describViewItemwithFriendDescribModel(std::shared_ptr<FriendDescribModel> model)
{
    auto view = std::make_shared<FriendDescribView>();
    view->setFriendDescribModel(std::move(model));
    view->initCustomFriendDescribView();
    return view;
}

void FriendDescribView::initCustomFriendDescribView()
{
    // A level the reply left out shows as an empty level rather than nothing at all.
    FriendDescribModel empty;
    const FriendDescribModel& level = m_friendDescribModel ? *m_friendDescribModel : empty;
    // For a 667-point screen the scale is about 1.17, so a base size of 10 becomes about 11.7.
    double scale = Screen::mainBounds().height() / 568;

    auto makeLabel = [this, scale](std::string text, double baseSize) {
        auto label = std::make_shared<Label>();
        label->setText(std::move(text));
        label->setTextColor(Color::rgb(102, 102, 102));
        label->setTextAlignment(TextAlignment::Center);
        label->setFont(Font::systemFont(baseSize * scale));
        addSubview(label);
        return label;
    };
    m_peopleLabel = makeLabel(Values::shownText(level.gradeFriend()) + "级好友    " + std::to_string(level.numberPeople()) + "人", 10);
    m_ratioLabel = makeLabel("加成比例" + std::to_string(level.additionRatio()) + "%", 8);
    m_earningsLabel = makeLabel(Values::format("%.2f", level.totaladdition()), 13);
    setNeedsLayout();
}

void FriendDescribView::layoutSubviews()
{
    // Before the labels exist, layout has nothing to place.
    if (!m_peopleLabel)
        return;
    double width = bounds().width();
    // 10 above, people 2b, 5, bonus b, 10, earnings 3b, 10 below.
    double b = std::max(0.0, (bounds().height() - 35) / 6);
    m_peopleLabel->setFrame({ 0, 10, width, 2 * b });
    m_ratioLabel->setFrame({ 0, m_peopleLabel->frame().maxY() + 5, width, b });
    m_earningsLabel->setFrame({ 0, m_ratioLabel->frame().maxY() + 10, width, 3 * b });
}
