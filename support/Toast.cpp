/*
 * One lazily made Toast lives in a function-local static, with a reusable bubble label and a
 * full-window loading view that is rebuilt on each show. Both bubble calls go through
 * prepareToast, which detaches and styles the label, and then presentToast, which sizes it, puts
 * it on the key window 150 points below the centre and schedules its removal. The delayed hide
 * holds the instance weakly, so after resetShared it does nothing once no caller still holds the
 * old instance.
 */
#include "support/Toast.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Values.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

#include <algorithm>
#include <cstdint>

using namespace platform;

namespace {

// A function-local static made on first use, so resetShared can drop it and shareInstance can make
// a new one.
std::shared_ptr<Toast>& sharedToast()
{
    static std::shared_ptr<Toast> toast;
    return toast;
}

constexpr double bubbleWidth = 280;
constexpr double bubbleSeconds = 1.6;

}

std::shared_ptr<Toast> Toast::shareInstance()
{
    auto& toast = sharedToast();
    if (!toast)
        toast = std::make_shared<Toast>();
    return toast;
}

void Toast::resetShared()
{
    auto& toast = sharedToast();
    if (!toast)
        return;
    // The views come off the window before the pointer is dropped, so they do not stay on screen
    // with no instance left to hide them.
    toast->hideToast();
    toast->hideLoadingVeiw();
    toast.reset();
}

void Toast::showToast(const std::string& text)
{
    // Measured wrapped at the bubble's width, so a text longer than one line makes the
    // bubble taller instead of being cut off; one-line texts measure as one line.
    prepareToast();
    Size measured = TextMeasurer::boundingSize(text, m_toast->font(), bubbleWidth);
    // A text measuring 150 wide gets the full 280-point bubble; one measuring 300 gets 320.
    double width = measured.width <= bubbleWidth ? bubbleWidth : measured.width + 20;
    presentToast(text, { width, measured.height + 20 }, bubbleSeconds);
}

void Toast::showToastLin(const std::string& text, int number)
{
    prepareToast();
    // The width comes from the bounds the previous bubble was given: after a 320-wide bubble it is
    // 340, and anything 280 or under gives 280. A negative count hides at once.
    double current = m_toast->bounds().width();
    double width = current > bubbleWidth ? current + 20 : bubbleWidth;
    presentToast(text, { width, 37 }, std::max(0, number));
}

void Toast::prepareToast()
{
    if (m_toast && m_toast->superview())
        m_toast->removeFromSuperview();
    if (!m_toast) {
        Rect screen = Screen::mainBounds();
        // The label is made only once; presentToast sets its bounds and centre on every show.
        m_toast = std::make_shared<Label>(Rect { 20, screen.height() - 160, bubbleWidth, 80 });
    }
    m_toast->setTag(toastTag);
    m_toast->setBackgroundColor(Color::fromComponents(0.1, 0.1, 0.1, 0.85));
    m_toast->setCornerRadius(5);
    m_toast->setClipsToBounds(true);
    m_toast->setNumberOfLines(0);
    m_toast->setTextAlignment(TextAlignment::Center);
    m_toast->setTextColor(Color::white());
}

void Toast::presentToast(const std::string& text, Size size, double seconds)
{
    m_toast->setBounds({ 0, 0, size.width, size.height });
    m_toast->setText(text);
    // With no key window the text is still set and the hide is still scheduled, but nothing
    // appears.
    if (auto window = Application::shared().keyWindow()) {
        window->addSubview(m_toast);
        Point center = window->center();
        m_toast->setCenter({ center.x, center.y + 150 });
    }
    scheduleHide(seconds);
}

void Toast::scheduleHide(double delay)
{
    // Every bubble schedules its own removal and none cancels an earlier one, so a
    // bubble shown soon after another goes when the first one's time is up.
    RunLoop::main().postDelayed(platform::seconds(delay), [weak = weak_from_this()] {
        if (auto self = weak.lock())
            self->hideToast();
    });
}

void Toast::hideToast()
{
    if (m_toast)
        m_toast->removeFromSuperview();
}

void Toast::showLoadingView(const std::string& text)
{
    if (m_loadingView && m_loadingView->superview())
        m_loadingView->removeFromSuperview();
    Rect screen = Screen::mainBounds();
    // A new overlay on every call; the old one was taken off first, so only one is on the window.
    m_loadingView = std::make_shared<View>(screen);
    m_loadingView->setBackgroundColor(Color::fromComponents(0.1, 0, 0.03, 0.13));
    m_loadingView->setTag(loadingViewTag);
    // The overlay spans the screen, so its middle places the box there, the spinner 10 points
    // above and the label 20 below; the spinner and label are the overlay's subviews, not the
    // box's.
    Point middle = { screen.width() / 2, screen.height() / 2 };

    auto box = std::make_shared<View>(Rect { 0, 0, 160, 160 });
    box->setBackgroundColor(Color::black().withAlpha(0.86));
    box->setCenter(middle);
    box->setCornerRadius(3);
    box->setClipsToBounds(true);
    m_loadingView->addSubview(box);

    auto spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::WhiteLarge);
    spinner->setFrame({ 0, 0, 40, 40 });
    spinner->setBackgroundColor(Color::clear());
    spinner->setCenter({ middle.x, middle.y - 10 });
    spinner->startAnimating();
    m_loadingView->addSubview(spinner);

    auto label = std::make_shared<Label>(Rect { 0, 0, 160, 30 });
    label->setBackgroundColor(Color::clear());
    label->setTextAlignment(TextAlignment::Center);
    label->setFont(Font::systemFont(15));
    label->setTextColor(Color::white());
    label->setText(text);
    label->setCenter({ middle.x, middle.y + 20 });
    m_loadingView->addSubview(label);

    if (auto window = Application::shared().keyWindow())
        window->addSubview(m_loadingView);
}

void Toast::hideLoadingVeiw()
{
    if (m_loadingView)
        m_loadingView->removeFromSuperview();
}

std::string Toast::toBinarySystemWithDecimalSystem(const std::string& text)
{
    // "-5" gives magnitude 5, digits "101" and so "-101"; 0 gives "0", because the loop body runs
    // at least once.
    std::int64_t value = Values::intValue(Value(text));
    // A negative value is written as a minus and the magnitude's digits.
    bool negative = value < 0;
    std::uint64_t magnitude = negative ? static_cast<std::uint64_t>(-value) : static_cast<std::uint64_t>(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + (magnitude % 2)));
        magnitude /= 2;
    } while (magnitude != 0);
    return negative ? "-" + digits : digits;
}
