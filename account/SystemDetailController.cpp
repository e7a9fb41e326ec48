/*
 * Lays out one message's title, time and content as stacked labels inside a scroll view that
 * starts below the 64-point top bar. viewDidLoad reads the model set before the push, measures the
 * title and content text, builds each label through makeLabel, and sizes the scroll content from
 * those measured heights.
 */
#include "account/SystemDetailController.h"

#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "support/MyTool.h"

using namespace platform;

namespace {

std::shared_ptr<Label> makeLabel(Rect frame, const std::string& text, double fontSize, int grey, int lines)
{
    auto label = std::make_shared<Label>(frame);
    label->setText(text);
    label->setFont(Font::systemFont(fontSize));
    label->setTextColor(Color::rgb(grey, grey, grey));
    label->setNumberOfLines(lines);
    return label;
}

}

void SystemDetailController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("消息详情");
    Rect screen = Screen::mainBounds();
    double width = screen.width();
    // With no model, all three texts are empty, so the page still builds but shows nothing.
    std::string title = m_model ? Values::shownText(m_model->title()) : std::string();
    std::string time = m_model ? Values::shownText(m_model->time()) : std::string();
    std::string content = m_model ? Values::shownText(m_model->content()) : std::string();

    // Both heights are measured at the labels' own width (the screen less two 10-point margins)
    // and in their own font sizes, so the unlimited-line labels fit their text.
    double contentHeight = MyTool::stringHeightWithString(content, 13, width - 20);
    double titleHeight = MyTool::stringHeightWithString(title, 15, width - 20);

    m_scrollView = std::make_shared<ScrollView>(Rect { 0, 64, width, screen.height() - 64 });
    double visibleHeight = screen.height() - 64;
    view()->addSubview(m_scrollView);

    auto titleLabel = makeLabel({ 10, 10, width - 20, titleHeight }, title, 15, 80, 0);
    // The time label is fixed at 20 points and one line, so a long time text is cut rather than
    // pushing the content down.
    auto timeLabel = makeLabel({ 10, titleLabel->frame().maxY() + 5, width - 20, 20 }, time, 12, 120, 1);
    auto contentLabel = makeLabel({ 10, timeLabel->frame().maxY() + 5, width - 20, contentHeight }, content, 13, 120, 0);
    m_scrollView->addSubview(titleLabel);
    m_scrollView->addSubview(timeLabel);
    m_scrollView->addSubview(contentLabel);

    // A short message still scrolls by a point, so the page always bounces; a long one
    // scrolls exactly to the end of its text.
    double bottom = titleHeight + contentHeight + 40;
    m_scrollView->setContentSize({ width, bottom <= visibleHeight ? visibleHeight + 1 : bottom });
}
