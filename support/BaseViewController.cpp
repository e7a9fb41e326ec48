/*
 * Styles the tab-root bar and builds the two-font title label, which becomes the navigation item's
 * title view.
 */
#include "support/BaseViewController.h"

#include "platform/foundation/Text.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

using namespace platform;

void BaseViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    if (auto* navigation = navigationController()) {
        navigation->navigationBar().setBarStyle(BarStyle::Black);
        navigation->navigationBar().setBarTintColor(Color::rgb(251, 75, 12));
    }
    view()->setBackgroundColor(Color::white());
    setAutomaticallyAdjustsScrollViewInsets(false);
}

void BaseViewController::setNavTitleStr(const std::string& title)
{
    // Titles read "收益Profit" or "快速赚钱MakeMoney": only the four-character Chinese
    // names make 13 characters. Ranges count UTF-16 units and are cut at the text's end.
    std::size_t length = Text::length(title);
    // "收益Profit" has length 8: bold covers 0–2, "P" keeps the label font, and 15-point text runs
    // from 3 for 5 units. "快速赚钱MakeMoney" has length 13: bold covers 0–4, and small text runs from
    // 5 for 8 units.
    std::size_t chinese = length == 13 ? 4 : 2;
    std::size_t latinRest = chinese + 1;
    AttributedString text(title);
    text.addFont(Font::named("Helvetica-Bold", 21), { 0, chinese });
    // A title of latinRest units or fewer gets no small range, because the unsigned length would
    // otherwise underflow.
    if (length > latinRest)
        text.addFont(Font::systemFont(15), { latinRest, length - latinRest });

    auto label = std::make_shared<Label>(Rect { 0, 0, 120, 40 });
    label->setBackgroundColor(Color::clear());
    label->setTextColor(Color::white());
    label->setTextAlignment(TextAlignment::Center);
    label->setAttributedText(std::move(text));
    navigationItem().setTitleView(label);
}
