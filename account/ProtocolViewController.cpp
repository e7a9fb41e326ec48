/*
 * Shows the bundled agreement in one tall multi-line label inside a scroll view under the 64-point
 * bar. The label and content heights are fixed numbers picked by screen case, not measured from
 * the text.
 */
#include "account/ProtocolViewController.h"

#include "platform/foundation/AppEnvironment.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

#include <fstream>
#include <sstream>

using namespace platform;

void ProtocolViewController::viewDidLoad()
{
    BaseReturnViewController::viewDidLoad();
    setTitle("用户协议");
    Rect screen = Screen::mainBounds();
    double width = screen.width();
    double viewWidth = view()->bounds().width();

    // The text wraps into more lines on the narrow screens, so their page is taller.
    bool tallPage = screen.height() < 500 || view()->bounds().height() == 568;
    // Chosen per screen case rather than computed, so a longer agreement text needs these numbers
    // changed.
    double labelHeight = tallPage ? 6480 : 5500;

    m_scrollView = std::make_shared<ScrollView>(Rect { 0, 64, width, screen.height() - 64 });
    m_scrollView->setContentSize({ width, tallPage ? 6480.0 : 5550.0 });
    view()->addSubview(m_scrollView);

    auto label = std::make_shared<Label>(Rect { 10, 5, viewWidth - 20, labelHeight });
    label->setNumberOfLines(0);
    label->setFont(Font::boldSystemFont(14));
    label->setTextColor(Color::lightGray());
    label->setText(agreementText());
    m_scrollView->addSubview(label);
}

std::string ProtocolViewController::agreementText()
{
    // Read whole and in binary mode, so line endings reach the label as stored; if the file cannot
    // be opened the label gets an empty string.
    std::ifstream file(AppEnvironment::shared().resourcePath("agreement.txt"), std::ios::binary);
    if (!file)
        return {};
    std::ostringstream text;
    text << file.rdbuf();
    std::string agreement = text.str();
    // The file ends with a line break that is not part of the text.
    while (!agreement.empty() && (agreement.back() == '\n' || agreement.back() == '\r'))
        agreement.pop_back();
    return agreement;
}
