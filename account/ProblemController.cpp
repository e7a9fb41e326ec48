/*
 * Shows the fixed questions as sections whose one row, the answer, exists only while that section
 * is open. viewDidLoad copies the question table into the title and answer arrays and one closed
 * flag per section. A tap on a header's full-size button goes to click, which flips that section's
 * flag and reloads it, so its row count moves between 0 and 1. Every height is measured from the
 * text at the same width and font its label uses.
 */
#include "account/ProblemController.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "support/MyTool.h"

using namespace platform;

namespace {

// Each question beside its own answer, so that the two lists cannot drift apart.
const struct {
    const char* question;
    const char* answer;
} faq[] = {
    { "《Pelmora》是什么？", "《Pelmora》是一款通过解锁屏幕参与广告体验赚钱的锁屏软件，向左滑动参与广告体验赚取礼金， 向右滑动解锁进入桌面。礼金可以兑换现金，话费充值卡，优惠券和其他实物奖品。" },
    { "《Pelmora》怎么用？", "你不需要改变你的日常使用习惯，只要将《Pelmora》保持运行，就能够享受美图和积累礼金。" },
    { " 礼金有什么用？", "礼金能够在《Pelmora》商城内兑换各种礼物，包括各种礼品话费点卡流量等，还可以直接提取到支付宝中。" },
    { "《Pelmora》会消耗多少手机流量？", "《《Pelmora》的高清锁屏图片，主要是在WIFI环境下完成缓存，最大限度减少你的流量开支。" },
    { "《Pelmora》有恶意扣费插件吗？", "《Pelmora》绝对不含任何恶意扣费插件，是一款干净的用户型产品。" },
    { " 什么是好友邀请？1~3级好友如何区分？", "《Pelmora》鼓励你去邀请你的朋友来一起赚取礼金，你可以通过微信，QQ，短信，二维码等多种方式向你的朋友们发送邀请，他们将看到专属于你的邀请码。当一个新用户通过你的推荐注册完成并且填写了你的邀请码（或手机号），TA就将自动成为你的好友（也即1级好友）。所有通过你的1级好友邀请到的新用户将自动成为你的2级好友。以此类推,2级好友邀请到的新用户将自动成为你的3级好友。" },
    { " 我每天能获取多少礼金？", "《Pelmora》并不限定用户每天获取的礼金数量。每个用户每天通过日常解锁和下载试玩一些应用，大约可以获得2元的礼金收益。但是加上好友之间的分成之后，这个数字将变得非常恐怖。假设每个用户都可以成功的邀请到5个好友，那么你将拥有5个1级好友，25个2级好友，125个3级好友，他们每人每天赚2元礼金，那么你每天将获得2*（5*0.12+25*0.05+125*0.03）=11.2元的额外礼金奖励。并且，随着你邀请到好友的数量的增加，这个数字还将呈几何级数增加。" },
    { " 邀请了好友，能够获得什么？", "首先，你的好友可以获得4元红包奖励,更重要的是，之后你的好友每获得一笔礼金，你都能够获得额外奖励！1级好友的每获得一笔礼金，你都能获得金额的12%的额外奖励，例如：A获得了1.0元的礼金，那么你就会获得额外的0.12元；2级好友的每获得一笔礼金，你都能获得金额的5%的额外奖励，例如：B获得了1.0元的礼金，那么你就会获得额外的0.05元；3级好友的每获得一笔礼金，你都能获得金额的3%的额外奖励，例如：B获得了1.0元的礼金，那么你就会获得额外的0.03元；" },
    { " 如果我填写了别人的邀请码，ta也会获得分成吗？会影响我的礼金收入吗？", "是的，你填写了别人的邀请码，你每次获得同时，它也能够获得你的收益分成；但是这部分分成是由我们额外奖励给他的，并不会影响你能获得的收入。" },
};

}

void ProblemController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("常见问题");
    for (const auto& pair : faq) {
        m_titleArray.emplace_back(pair.question);
        m_contentArray.emplace_back(pair.answer);
    }
    // One flag per question, all false, so every answer starts hidden.
    m_flag.assign(m_titleArray.size(), false);

    Rect screen = Screen::mainBounds();
    m_tableView = std::make_shared<TableView>(Rect { 0, 64, screen.width(), screen.height() - 64 }, TableViewStyle::Plain);
    auto self = sharedThis<ProblemController>();
    m_tableView->setDelegate(self);
    m_tableView->setDataSource(self);
    m_tableView->setTableFooterView(std::make_shared<View>());
    view()->addSubview(m_tableView);
}

// A section outside the flag vector reads as closed, so a stray index gives 0 rows instead of an
// out-of-range read.
bool ProblemController::isOpen(int section) const
{
    return section >= 0 && static_cast<std::size_t>(section) < m_flag.size() && m_flag[static_cast<std::size_t>(section)];
}

double ProblemController::questionHeight(int section) const
{
    // Screen width less 20 and size 16 match the header label, so this is the height that label
    // wraps to.
    return MyTool::stringHeightWithString(m_titleArray.at(static_cast<std::size_t>(section)), 16, Screen::mainBounds().width() - 20);
}

double ProblemController::answerHeight(int section) const
{
    // Screen width less 40 and size 14 match the answer label's frame and font in the cell.
    return MyTool::stringHeightWithString(m_contentArray.at(static_cast<std::size_t>(section)), 14, Screen::mainBounds().width() - 40);
}

int ProblemController::numberOfSectionsInTableView(TableView&) { return static_cast<int>(m_titleArray.size()); }

int ProblemController::tableViewNumberOfRowsInSection(TableView&, int section) { return isOpen(section) ? 1 : 0; }

double ProblemController::tableViewHeightForHeaderInSection(TableView&, int section) { return questionHeight(section) + 30; }

std::shared_ptr<View> ProblemController::tableViewViewForHeaderInSection(TableView&, int section)
{
    double width = Screen::mainBounds().width();
    double height = questionHeight(section) + 30;
    auto header = std::make_shared<View>(Rect { 0, 0, width, height });

    auto question = std::make_shared<Label>(Rect { 0, 0, width - 20, height });
    // Centring a label 20 narrower than the header leaves 10 points on each side; on a 320-wide
    // screen it spans 10 to 310.
    question->setCenter({ width / 2, height / 2 });
    question->setText(m_titleArray.at(static_cast<std::size_t>(section)));
    question->setNumberOfLines(0);
    question->setTextAlignment(TextAlignment::Left);
    question->setFont(Font::systemFont(16));
    question->setTextColor(Color::rgb(50, 50, 50));
    header->addSubview(question);

    auto line = std::make_shared<View>(Rect { 0, height - 0.5, width, 0.5 });
    line->setBackgroundColor(Color::rgb(120, 120, 120));
    header->addSubview(line);

    // A clear button covering the whole header, added last so it lies above the label and takes
    // the tap; its tag carries the section number to click.
    auto toggle = std::make_shared<Button>(ButtonType::Custom, Rect { 0, 0, width, height });
    toggle->setTag(section);
    // Weak capture, so the headers the table keeps do not hold the controller alive; a tap after
    // it is gone does nothing.
    auto weak = weakThis<ProblemController>();
    toggle->addTarget([weak](Control& sender) {
        if (auto self = weak.lock())
            self->click(static_cast<Button&>(sender));
    },
        ControlEvent::TouchUpInside);
    header->addSubview(toggle);
    return header;
}

// The label sits at y 10 with answerHeight as its height, so the 16 leaves 10 points above the
// text and 6 below.
double ProblemController::tableViewHeightForRowAtIndexPath(TableView&, const IndexPath& indexPath) { return answerHeight(indexPath.section) + 16; }

std::shared_ptr<TableViewCell> ProblemController::tableViewCellForRowAtIndexPath(TableView& tableView, const IndexPath& indexPath)
{
    // Only a new cell builds the answer label; a reused one already has it, found again by its
    // tag.
    auto cell = tableView.dequeueReusableCell("cell");
    if (!cell) {
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, "cell");
        auto label = std::make_shared<Label>();
        label->setTag(answerLabelTag);
        label->setNumberOfLines(0);
        label->setTextAlignment(TextAlignment::Left);
        label->setFont(Font::systemFont(14));
        label->setTextColor(Color::rgb(120, 120, 120));
        cell->contentView()->addSubview(label);
    }
    // Frame and text are set on every call, since a reused cell may last have shown another answer
    // of a different height.
    if (auto label = std::dynamic_pointer_cast<Label>(cell->viewWithTag(answerLabelTag))) {
        label->setFrame({ 20, 10, Screen::mainBounds().width() - 40, answerHeight(indexPath.section) });
        label->setText(m_contentArray.at(static_cast<std::size_t>(indexPath.section)));
    }
    cell->setBackgroundColor(Color::rgb(250, 250, 250));
    return cell;
}

void ProblemController::click(Button& sender)
{
    int section = sender.tag();
    if (section < 0 || static_cast<std::size_t>(section) >= m_flag.size())
        return;
    m_flag[static_cast<std::size_t>(section)] = !m_flag[static_cast<std::size_t>(section)];
    // Reloading just this section asks the data source again, which now gives 1 or 0 rows; other
    // open sections stay open.
    m_tableView->reloadSections({ section }, TableViewRowAnimation::Fade);
}
