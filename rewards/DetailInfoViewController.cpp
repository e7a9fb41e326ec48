/*
 * Shows one promoted app, fetched by m_id when the screen loads. A spinner covers the wait, and a
 * non-null reply goes to showApp. showApp stacks each part from the frames already placed:
 * picture, name and category, the total, a rule, one 25-point row per task step, a second rule,
 * the description and the button. It then sizes the scroll content to reach the button.
 * totalReward uses detailInfoToFloat to keep its running total in float range.
 */
#include "rewards/DetailInfoViewController.h"

#include "platform/foundation/Values.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "rewards/SingleView.h"
#include "server/FirstHttpRequest.h"
#include "support/Flashpane.h"
#include "support/MyTool.h"

#include <array>
#include <limits>
#include <utility>

using namespace platform;

namespace {

// A double that a float cannot hold becomes the float's infinity of its sign instead of
// an undefined conversion.
float detailInfoToFloat(double value)
{
    // Values within the float range are narrowed by the cast and round to the nearest float.
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest)
        return std::numeric_limits<float>::infinity();
    if (value < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

}

std::optional<std::string> DetailInfoViewController::stringWithType(std::int64_t type)
{
    // The codes form two runs, 1001 to 1010 and 6001 to 6009, scanned in order. For example, 1003
    // gives "主题壁纸", while 2000 gives nothing and the category label stays empty.
    static const std::array<std::pair<std::int64_t, const char*>, 19> labels { {
        { 1001, "社交通讯" },
        { 1002, "系统工具" },
        { 1003, "主题壁纸" },
        { 1004, "理财购物" },
        { 1005, "生活实用" },
        { 1006, "影音播放" },
        { 1007, "拍摄美化" },
        { 1008, "资讯阅读" },
        { 1009, "旅游出行" },
        { 1010, "办公学习" },
        { 6001, "休闲益智" },
        { 6002, "赛车竞速" },
        { 6003, "棋牌桌游" },
        { 6004, "角色扮演" },
        { 6005, "模拟辅助" },
        { 6006, "动作射击" },
        { 6007, "网络游戏" },
        { 6008, "经营养成" },
        { 6009, "体育竞技" },
    } };
    for (const auto& [code, label] : labels)
        if (code == type)
            return label;
    return std::nullopt;
}

float DetailInfoViewController::totalReward(const AppDetailAppad& appad)
{
    float total = 0;
    // Null steps are skipped, and an empty list totals 0. For example, steps of 1.5 and 2.25 sum
    // to 3.75, shown as "+3.75元".
    for (const auto& step : appad.missionList())
        if (step)
            total = detailInfoToFloat(static_cast<double>(total) + step->lijin());
    return total;
}

void DetailInfoViewController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("应用详情");
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();

    m_scrollView = std::make_shared<ScrollView>(Rect { 0, 64, W, H - 64 });
    m_scrollView->setShowsVerticalScrollIndicator(false);
    m_scrollView->setBackgroundColor(Color::rgb(250, 250, 250));
    // Small screens get content of H, 64 more than the frame. Others get H - 63 until showApp
    // resizes it.
    m_scrollView->setContentSize({ W, Screen::isSmall() ? H : H - 63 });
    view()->addSubview(m_scrollView);

    Flashpane::show("加载中");
    FirstHttpRequest::getAPpDetailInfoWithId(m_id, [weak = weakThis<DetailInfoViewController>()](std::shared_ptr<AppDetailAppad> appad) {
        // A failed request has put its network error text in place of the spinner: it
        // stays for its time, and the page stays empty rather than show an app that
        // pays nothing.
        if (!appad)
            return;
        // The spinner is on the window: it goes whether or not the screen is still there.
        Flashpane::dismiss();
        auto self = weak.lock();
        // A screen closed before the reply builds nothing.
        if (!self)
            return;
        self->showApp(*appad);
    });
}

std::shared_ptr<Label> DetailInfoViewController::addLabel(const Rect& frame, double fontSize, const std::string& text)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::systemFont(fontSize));
    label->setText(text);
    m_scrollView->addSubview(label);
    return label;
}

std::shared_ptr<View> DetailInfoViewController::addRule(double y)
{
    double W = Screen::mainBounds().width();
    auto rule = std::make_shared<View>(Rect { 20, y, W - 40, 0.8 });
    rule->setBackgroundColor(Color::rgb(150, 150, 150));
    m_scrollView->addSubview(rule);
    return rule;
}

void DetailInfoViewController::showApp(const AppDetailAppad& appad)
{
    double W = Screen::mainBounds().width();
    double H = Screen::mainBounds().height();

    // The placeholder shows while the picture loads and whenever the reply has no address.
    m_pictureView = std::make_shared<ImageView>(Rect { 0, 0, W, Screen::isSmall() ? 110.0 : 130.0 });
    std::string picture = Values::shownText(appad.picSmall());
    if (picture.empty())
        m_pictureView->setImage(Image::named("placeholder"));
    else
        m_pictureView->setImageWithURL(picture, Image::named("placeholder"));
    m_scrollView->addSubview(m_pictureView);

    m_nameLabel = addLabel({ 20, m_pictureView->frame().maxY() + 15, 100, 30 }, 18, Values::shownText(appad.title()));

    // The type is clamped to 64 bits before the lookup, and an unknown code leaves the label
    // empty.
    m_categoryLabel = addLabel({ 20, m_nameLabel->frame().maxY(), 80, 30 }, 13, stringWithType(Values::saturatingInt64(appad.type())).value_or(""));
    m_categoryLabel->setTextColor(Color::rgb(80, 80, 80));

    // The caption lines up with the name on the right side. The total label under it lines up with
    // the category, and its text is set after the step rows are added.
    auto caption = addLabel({ W - 90, m_nameLabel->frame().y(), 60, 30 }, 18, "总奖励");
    caption->setTextAlignment(TextAlignment::Center);

    m_totalLabel = addLabel({ W - 100, m_categoryLabel->frame().y(), 80, 30 }, 13, "");
    m_totalLabel->setTextColor(Color::rgb(255, 0, 0));
    m_totalLabel->setTextAlignment(TextAlignment::Center);

    m_firstRule = addRule(m_totalLabel->frame().maxY() + 10);
    double firstRuleY = m_firstRule->frame().y();

    const auto& steps = appad.missionList();
    for (std::size_t i = 0; i < steps.size(); ++i)
        m_scrollView->addSubview(std::make_shared<SingleView>(Rect { 20, firstRuleY + 10 + 25 * static_cast<double>(i), W - 40, 25 }, steps[i]));
    m_totalLabel->setText("+" + Values::format("%.2f", static_cast<double>(totalReward(appad))) + "元");

    // The second rule falls 10 below the last row. For example, a first rule at 200 and 3 steps
    // put the last row's bottom at 285 and the rule at 295.
    m_secondRule = addRule(firstRuleY + 25 * static_cast<double>(steps.size()) + 20);

    std::string description = Values::shownText(appad.appadDescription());
    // The height is measured with the label's own font size and width, so the unlimited lines fit
    // the text.
    m_descriptionLabel = addLabel({ 20, m_secondRule->frame().y() + 10, W - 40, MyTool::stringHeightWithString(description, 12, W - 40) }, 12, description);
    m_descriptionLabel->setNumberOfLines(0);
    m_descriptionLabel->setTextColor(Color::rgb(54, 54, 54));

    // The top lies 22.5 below the description, which centres the 35-tall button 40 points below
    // it.
    m_downloadButton = std::make_shared<Button>(ButtonType::Custom, Rect { 40, m_descriptionLabel->frame().maxY() + 40 - 17.5, W - 80, 35 });
    m_downloadButton->setCornerRadius(5);
    m_downloadButton->setClipsToBounds(true);
    m_downloadButton->setBackgroundColor(Color::rgb(253, 134, 18));
    m_downloadButton->setTitle("下载");
    m_scrollView->addSubview(m_downloadButton);

    double bottom = m_downloadButton->frame().maxY();
    // Once the button's bottom reaches the visible height H - 64, content ends 20 past it.
    // Otherwise it stays at H - 63. For example, with H = 667 a bottom of 650 gives 670 and a
    // bottom of 500 gives 604.
    m_scrollView->setContentSize({ W, bottom >= H - 64 ? bottom + 20 : H - 63 });
}
