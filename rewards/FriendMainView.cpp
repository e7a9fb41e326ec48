/*
 * Builds the friends page from a summary: an orange header with title and total earnings, the
 * levels strip from FriendUpView, a picture chosen by the summary, an invite button, and the
 * invite code with a copy button. The factory sets the summary before initCustomMainDescribView
 * builds the subviews. layoutSubviews then places them in units of u taken from the view's height.
 * Invite reports through m_showShareView, and copy puts the code on the pasteboard. Both button
 * handlers hold the view only weakly.
 */
#include "rewards/FriendMainView.h"

#include "platform/ui/Image.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Screen.h"
#include "rewards/FriendUpView.h"
#include "support/MyTool.h"
#include "support/Toast.h"

#include <algorithm>

using namespace platform;

std::shared_ptr<FriendMainView> FriendMainView::mainViewItemwithFriendMainModel(std::shared_ptr<FriendMainModel> model)
{
    auto view = std::make_shared<FriendMainView>();
    view->setFriendMainModel(std::move(model));
    view->initCustomMainDescribView();
    return view;
}

// Earnings are checked first, then people. For 3 people with 0 earnings the result is
// "havefriendno"; 0 of both gives "nofriendno".
const char* FriendMainView::pictureName(const FriendMainModel& summary)
{
    if (summary.allTotaladdition() != 0)
        return "havefriendyes";
    if (summary.allNumberPeople() != 0)
        return "havefriendno";
    return "nofriendno";
}

void FriendMainView::initCustomMainDescribView()
{
    // A null summary is replaced with a default one, so this view and the FriendUpView below share
    // the same object.
    if (!m_friendMainModel)
        m_friendMainModel = std::make_shared<FriendMainModel>();
    const FriendMainModel& summary = *m_friendMainModel;
    double W = Screen::mainBounds().width();
    Color orange = Color::rgb(255, 101, 48);
    Color grey = Color::rgb(153, 153, 153);

    // The 20-point strip above the title is the header's own colour.
    m_headerView = std::make_shared<View>();
    m_headerView->setBackgroundColor(orange);
    addSubview(m_headerView);

    m_titleLabel = std::make_shared<Label>();
    m_titleLabel->setText("好友");
    m_titleLabel->setTextColor(Color::white());
    m_titleLabel->setFont(Font::systemFont(21));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_headerView->addSubview(m_titleLabel);

    m_totalLabel = std::make_shared<Label>();
    m_totalLabel->setText("   累计收益(元)" + Values::format("%.2f", summary.allTotaladdition()));
    m_totalLabel->setTextColor(Color::white());
    m_totalLabel->setTextAlignment(TextAlignment::Left);
    m_totalLabel->setBackgroundColor(Color::clear());
    // The size scales with screen width against 320: a 375-point screen gives about 16.4.
    m_totalLabel->setFont(Font::systemFont(14 * W / 320));
    m_headerView->addSubview(m_totalLabel);

    // The levels strip gets the same summary pointer as this view.
    m_upView = FriendUpView::upViewItemwithFriendMainModel(m_friendMainModel);
    m_upView->setBackgroundColor(Color::rgb(239, 239, 239));
    addSubview(m_upView);

    m_pictureView = std::make_shared<ImageView>(Image::named(pictureName(summary)));
    addSubview(m_pictureView);

    m_inviteButton = Button::buttonWithType(ButtonType::Custom);
    m_inviteButton->setTitle("立即邀请");
    m_inviteButton->setBackgroundImage(Image::named("friendShare"));
    // The platform's orange, under the picture.
    m_inviteButton->setBackgroundColor(Color::fromComponents(1, 0.5, 0));
    m_inviteButton->addTarget([weak = weakThis<FriendMainView>()](Control&) {
        if (auto self = weak.lock())
            self->addFriendButtonClick();
    }, ControlEvent::TouchUpInside);
    addSubview(m_inviteButton);

    // A summary without a code shows the words alone.
    m_codeLabel = std::make_shared<Label>();
    m_codeLabel->setText(" 我的邀请码" + Values::shownText(summary.invitecode()));
    m_codeLabel->setTextColor(grey);
    m_codeLabel->setBorderWidth(2);
    m_codeLabel->setBorderColor(grey);
    // The size scales with width against 375, so it is 16 on a 375-point screen.
    m_codeLabel->setFont(Font::systemFont(16 * W / 375));
    addSubview(m_codeLabel);

    m_copyButton = Button::buttonWithType(ButtonType::Custom);
    m_copyButton->setTitle("复制");
    m_copyButton->setBackgroundImage(Image::named("friendCopy"));
    // The platform's brown, under the picture.
    m_copyButton->setBackgroundColor(Color::fromComponents(0.6, 0.4, 0.2));
    m_copyButton->addTarget([weak = weakThis<FriendMainView>()](Control&) {
        if (auto self = weak.lock())
            self->copyButtonClick();
    }, ControlEvent::TouchUpInside);
    addSubview(m_copyButton);
    setNeedsLayout();
}

void FriendMainView::layoutSubviews()
{
    if (!m_headerView)
        return;
    double width = bounds().width();
    // From the top: 20 strip, 44 title, total u, levels 3u, picture 6u, invite u, 10,
    // code u, and 90 above the bottom (the tab bar and a margin).
    double u = std::max(0.0, (bounds().height() - 164) / 12);
    // The header spans the status strip, the 44-point title and the total line, so its height is
    // 64 + u.
    m_headerView->setFrame({ 0, 0, width, 64 + u });
    m_titleLabel->setFrame({ 0, 20, width, 44 });
    m_totalLabel->setFrame({ 0, 64, width, u });
    m_upView->setFrame({ 0, 64 + u, width, 3 * u });
    m_pictureView->setFrame({ 0, m_upView->frame().maxY(), width, 6 * u });
    double inviteWidth = std::max(0.0, width - 30);
    m_inviteButton->setFrame({ 15, m_pictureView->frame().maxY(), inviteWidth, u });
    double codeY = m_inviteButton->frame().maxY() + 10;
    // The copy button takes 172/395 of the invite width. For an invite width of 290 it is about
    // 126.3 wide, and the code label gets about 156.7, with a 7-point gap between them.
    double copyWidth = inviteWidth * 172 / 395;
    m_copyButton->setFrame({ 15 + inviteWidth - copyWidth, codeY, copyWidth, u });
    m_codeLabel->setFrame({ 15, codeY, std::max(0.0, inviteWidth - copyWidth - 7), u });
}

void FriendMainView::addFriendButtonClick()
{
    // Kept for the call: the callback may be replaced while it runs.
    if (auto callback = m_showShareView)
        callback();
}

void FriendMainView::copyButtonClick()
{
    // Without a summary or an invite code, nothing is copied and no toast shows.
    if (!m_friendMainModel || MyTool::isEmpty(m_friendMainModel->invitecode()))
        return;
    // Values::description gives the code as text for the pasteboard.
    Pasteboard::generalPasteboard().setString(Values::description(m_friendMainModel->invitecode()));
    Toast::shareInstance()->showToast("内容已经复制到剪切板");
}
