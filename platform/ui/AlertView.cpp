/*
 * Implements a modal alert that builds its box, two labels and one button per title in the
 * constructor, lays them out as a centred box in layoutSubviews, and closes on the first button
 * tap. A static list keeps a shared pointer to every alert passed to show, which keeps shown
 * alerts alive and feeds the test helpers that list alerts and tap them by button title. close is
 * the one way out: it clears the visible flag, removes the view, then tells the delegate and the
 * click handler.
 */
#include "platform/ui/AlertView.h"

#include "platform/foundation/Log.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>

namespace platform {

namespace {

constexpr double boxWidth = 270;
constexpr double buttonHeight = 44;

std::vector<std::shared_ptr<AlertView>>& records()
{
    // Holds strong references, so an alert stays alive after it closes until resetRecords clears
    // the list.
    static std::vector<std::shared_ptr<AlertView>> shown;
    return shown;
}

}

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate, std::optional<std::string> cancelButtonTitle, std::vector<std::string> otherButtonTitles)
    : View(Screen::mainBounds())
    , m_title(std::move(title))
    , m_message(std::move(message))
    , m_delegate(std::move(delegate))
{
    // A cancel title, when given, is index 0 and the others follow in order; without one the
    // cancel index stays -1 and no button gets the bold font.
    if (cancelButtonTitle) {
        m_cancelIndex = 0;
        m_buttons.push_back(*cancelButtonTitle);
    }
    for (auto& other : otherButtonTitles)
        m_buttons.push_back(std::move(other));

    setBackgroundColor(Color::gray(0, 0.4));
    setTakesKeyboard(true);
    m_box = std::make_shared<View>();
    m_box->setBackgroundColor(Color::gray(0.97));
    m_box->setCornerRadius(7);
    m_box->setClipsToBounds(true);
    addSubview(m_box);
    m_titleLabel = std::make_shared<Label>();
    m_titleLabel->setFont(Font::boldSystemFont(17));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setText(m_title);
    m_box->addSubview(m_titleLabel);
    m_messageLabel = std::make_shared<Label>();
    m_messageLabel->setFont(Font::systemFont(13));
    m_messageLabel->setTextAlignment(TextAlignment::Center);
    m_messageLabel->setNumberOfLines(0);
    m_messageLabel->setText(m_message);
    m_box->addSubview(m_messageLabel);
    for (std::size_t i = 0; i < m_buttons.size(); ++i) {
        auto button = std::make_shared<Button>(ButtonType::System);
        button->setTitle(m_buttons[i]);
        button->setFont(static_cast<int>(i) == m_cancelIndex ? Font::boldSystemFont(17) : Font::systemFont(17));
        button->setBorderWidth(0.5);
        button->setBorderColor(Color::gray(0.8));
        int index = static_cast<int>(i);
        // Captures this and a copy of the index, so each button closes the alert with its own
        // position.
        button->addTarget([this, index](Control&) { close(index); }, ControlEvent::TouchUpInside);
        m_box->addSubview(button);
        m_buttonViews.push_back(button);
    }
}

std::string AlertView::buttonTitleAtIndex(int index) const
{
    if (index < 0 || index >= numberOfButtons())
        return {};
    return m_buttons[static_cast<std::size_t>(index)];
}

void AlertView::show()
{
    // Returns early when sharedThis gives nothing or the alert is already visible, so repeated
    // calls record it only once.
    auto self = sharedThis<AlertView>();
    if (!self || m_visible)
        return;
    m_visible = true;
    records().push_back(self);
    // With no key window the alert is still recorded and marked visible, but is attached to no
    // window.
    if (auto window = Application::shared().keyWindow()) {
        setFrame(window->bounds());
        window->addSubview(self);
    }
    setNeedsLayout();
    layoutIfNeeded();
}

void AlertView::dismissWithClickedButtonIndex(int index, bool)
{
    close(index);
}

void AlertView::close(int index)
{
    if (!m_visible)
        return;
    // Holds a strong reference so the view outlives removeFromSuperview and the callbacks that
    // follow.
    auto protector = sharedView();
    // Cleared before the callbacks run, so a second close, even one made from the delegate,
    // returns at once.
    m_visible = false;
    removeFromSuperview();
    if (auto delegate = m_delegate.lock())
        delegate->alertViewClickedButtonAtIndex(*this, index);
    // The handler is copied first, so replacing it from inside the call does not destroy the one
    // running.
    if (auto handler = m_onClick)
        handler(index);
}

void AlertView::layoutSubviews()
{
    // Labels get the box width less 16 points each side: 270 - 32 = 238.
    double inner = boxWidth - 32;
    double y = 20;
    // Heights are rounded up: a title measuring 41.2 gets a 42-point label and y moves from 20 to
    // 62.
    Size titleSize = m_title.empty() ? Size {} : TextMeasurer::boundingSize(m_title, m_titleLabel->font(), inner);
    m_titleLabel->setFrame({ 16, y, inner, std::ceil(titleSize.height) });
    y += std::ceil(titleSize.height);
    if (!m_message.empty()) {
        y += 4;
        Size messageSize = TextMeasurer::boundingSize(m_message, m_messageLabel->font(), inner);
        m_messageLabel->setFrame({ 16, y, inner, std::ceil(messageSize.height) });
        y += std::ceil(messageSize.height);
    } else {
        m_messageLabel->setFrame({});
    }
    y += 20;
    // Exactly two buttons sit side by side at 135 points each; any other count stacks them full
    // width.
    if (m_buttonViews.size() == 2) {
        m_buttonViews[0]->setFrame({ 0, y, boxWidth / 2, buttonHeight });
        m_buttonViews[1]->setFrame({ boxWidth / 2, y, boxWidth / 2, buttonHeight });
        y += buttonHeight;
    } else {
        for (auto& button : m_buttonViews) {
            button->setFrame({ 0, y, boxWidth, buttonHeight });
            y += buttonHeight;
        }
    }
    // The box height is the final y, centred on the view: a 21-point title, no message and one
    // button give 20 + 21 + 20 + 44 = 105.
    m_box->setFrame({ bounds().midX() - boxWidth / 2, bounds().midY() - y / 2, boxWidth, y });
}

std::string AlertView::debugDescription() const
{
    std::string text = "AlertView '" + m_title + "' '" + m_message + "' [";
    for (std::size_t i = 0; i < m_buttons.size(); ++i)
        text += (i ? ", " : "") + m_buttons[i];
    return text + "]";
}

const std::vector<std::shared_ptr<AlertView>>& AlertView::shownAlerts()
{
    return records();
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts()
{
    std::vector<std::shared_ptr<AlertView>> visible;
    for (const auto& alert : records())
        if (alert->m_visible)
            visible.push_back(alert);
    return visible;
}

bool AlertView::tapButton(const std::string& title)
{
    auto visible = visibleAlerts();
    // Searches from the newest visible alert back, so a title shared by stacked alerts taps the
    // top one, at the first matching index on that alert.
    for (auto it = visible.rbegin(); it != visible.rend(); ++it) {
        const auto& buttons = (*it)->m_buttons;
        auto found = std::find(buttons.begin(), buttons.end(), title);
        if (found != buttons.end()) {
            (*it)->close(static_cast<int>(found - buttons.begin()));
            return true;
        }
    }
    std::string onScreen;
    for (const auto& alert : visible)
        onScreen += "\n  " + alert->debugDescription();
    Log::write("AlertView::tapButton: no alert on screen has a button '" + title + "'" + (onScreen.empty() ? "; no alert is shown" : "; shown:" + onScreen));
    return false;
}

void AlertView::resetRecords()
{
    records().clear();
}

}
