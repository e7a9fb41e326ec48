/*
 * Builds one level view for each of the summary's first, second and third level models and lays
 * them out as equal columns with thin gaps.
 */
#include "rewards/FriendUpView.h"

#include "rewards/FriendDescribView.h"

using namespace platform;

std::shared_ptr<FriendUpView> FriendUpView::upViewItemwithFriendMainModel(std::shared_ptr<FriendMainModel> model)
{
    auto view = std::make_shared<FriendUpView>();
    view->setFriendMainModel(std::move(model));
    view->initCustomFriendUpView();
    return view;
}

void FriendUpView::initCustomFriendUpView()
{
    FriendMainModel empty;
    // With no summary, a default-built model still gives three level views.
    const FriendMainModel& summary = m_friendMainModel ? *m_friendMainModel : empty;
    const std::shared_ptr<FriendDescribModel> levels[] = { summary.firstModel(), summary.secondModel(), summary.thirdModel() };
    for (std::size_t i = 0; i < m_levelViews.size(); ++i) {
        m_levelViews[i] = FriendDescribView::describViewItemwithFriendDescribModel(levels[i]);
        m_levelViews[i]->setBackgroundColor(Color::white());
        addSubview(m_levelViews[i]);
    }
    setNeedsLayout();
}

void FriendUpView::layoutSubviews()
{
    // Layout can run before the level views exist, and there is nothing to place then.
    if (!m_levelViews[0])
        return;
    constexpr double inset = 6;
    constexpr double gap = 0.6;
    // Two 0.6-point gaps come out of the width. At 300.6 points each column is 99.8 wide, at x 0,
    // 100.4 and 200.8, with 6 points free above and below.
    double width = (bounds().width() - 2 * gap) / 3;
    double height = bounds().height() - 2 * inset;
    for (std::size_t i = 0; i < m_levelViews.size(); ++i)
        m_levelViews[i]->setFrame({ static_cast<double>(i) * (width + gap), inset, width, height });
}
