/*
 * Drives the one status overlay. Each static call fetches or makes the shared pane, sets its touch
 * mode and calls hudMake, which builds or reattaches the box, spinner and label. hudMake then
 * sizes the box to the text, rotates it for the status bar, centres it above the keyboard and pops
 * it in. Timed shows later call hudHide, which fades the box and tears it down. The pane's own
 * alpha records shown or hidden, and a hide counter lets a new show cancel a fade in flight.
 */
#include "support/Flashpane.h"

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"

#include <algorithm>
#include <numbers>

using namespace platform;

namespace {

// Holds the single instance; resetShared empties it, so the next shared() makes a fresh pane.
std::shared_ptr<Flashpane>& sharedPane()
{
    static std::shared_ptr<Flashpane> pane;
    return pane;
}

// The box pops in from 1.4 times its resting size and shrinks toward 0.7 as it fades; each
// animation takes 0.15 seconds.
constexpr double popScale = 1.4;
constexpr double fadeScale = 0.7;
constexpr double popDuration = 0.15;

// Yields 0 when the info is not an object or lacks the key, so a notification without a duration
// moves the box at once.
double numberIn(const Value& info, const char* key)
{
    if (!info.is_object() || !info.contains(key))
        return 0;
    return Values::doubleValue(info[key]);
}

// Reads a rectangle stored as an object with width and height; a missing one gives zero size and
// so no keyboard offset.
Size rectSizeIn(const Value& info, const char* key)
{
    if (!info.is_object() || !info.contains(key))
        return {};
    const Value& rect = info[key];
    return { numberIn(rect, "width"), numberIn(rect, "height") };
}

bool isPortrait(InterfaceOrientation orientation)
{
    return orientation == InterfaceOrientation::Portrait || orientation == InterfaceOrientation::PortraitUpsideDown;
}

}

std::shared_ptr<Flashpane> Flashpane::shared()
{
    auto& pane = sharedPane();
    if (!pane) {
        pane = std::make_shared<Flashpane>();
        pane->setWindow(chooseWindow());
    }
    return pane;
}

void Flashpane::resetShared()
{
    auto& pane = sharedPane();
    if (!pane)
        return;
    // Takes the views off the window and drops the observers before the pane goes, or the box
    // would stay on screen.
    pane->hudDestroy();
    pane.reset();
}

void Flashpane::show(const std::optional<std::string>& text)
{
    showInteraction(text, true);
}

void Flashpane::showInteraction(const std::optional<std::string>& text, bool interaction)
{
    auto pane = shared();
    // Set before hudMake, because hudCreate reads it when it puts the box on the window.
    pane->setInteraction(interaction);
    pane->hudMake(text, true, false);
}

void Flashpane::showSuccess(const std::optional<std::string>& text)
{
    showSuccessInteraction(text, true);
}

void Flashpane::showSuccessInteraction(const std::optional<std::string>& text, bool interaction)
{
    auto pane = shared();
    pane->setInteraction(interaction);
    pane->hudMake(text, false, true);
}

void Flashpane::showError(const std::optional<std::string>& text)
{
    showErrorInteraction(text, true);
}

void Flashpane::showErrorInteraction(const std::optional<std::string>& text, bool interaction)
{
    auto pane = shared();
    pane->setInteraction(interaction);
    pane->hudMake(text, false, true);
}

void Flashpane::dismiss()
{
    shared()->hudHide();
}

void Flashpane::dismissWithAnimation()
{
    shared()->hudHideWithoutAnimation();
}

Flashpane::Flashpane()
    : View(Screen::mainBounds())
{
    setAlpha(0);
}

std::shared_ptr<Window> Flashpane::chooseWindow()
{
    auto& app = Application::shared();
    if (auto delegate = app.delegate())
        if (auto window = delegate->window())
            return window;
    return app.keyWindow();
}

std::shared_ptr<Window> Flashpane::targetWindow()
{
    // The window is kept from the first use; should that one be gone (the app made a
    // new one), the overlay follows the app to its current window instead of vanishing.
    auto window = m_window.lock();
    if (!window) {
        window = chooseWindow();
        m_window = window;
    }
    return window;
}

void Flashpane::hudMake(const std::optional<std::string>& text, bool spin, bool hide)
{
    if (m_hiding) {
        // A message that arrives while the last one fades out (a dismiss followed by
        // an error text) must be seen: the fade is dropped and the box pops in again.
        m_hiding = false;
        // The pending fade's completion sees a different count and returns, so it cannot destroy
        // the box shown next.
        ++m_hideGeneration;
        setAlpha(0);
    }
    hudCreate();
    // An empty string counts as no text: the label is blanked and hidden.
    bool hasText = text && !text->empty();
    m_label->setText(hasText ? *text : std::string());
    m_label->setHidden(!hasText);
    if (spin)
        m_spinner->startAnimating();
    else
        m_spinner->stopAnimating();
    hudSizeWithSpinWith(spin);
    hudOrient();
    // Null reads the current keyboard height and moves the box with no animation.
    hudPosition(nullptr);
    // When the overlay is already shown hudShow returns at once, so a second show only changes the
    // text, size and place of the same box.
    hudShow();
    if (hide)
        timedHide();
}

void Flashpane::hudCreate()
{
    // Observers are added only when a new box is made, and hudDestroy drops the box, so each box
    // that is made registers once.
    if (!m_hud) {
        m_hud = std::make_shared<View>(Rect {});
        m_hud->setOpaque(true);
        m_hud->setBackgroundColor(Color::rgb(68, 68, 68, 0.8667));
        m_hud->setCornerRadius(10);
        m_hud->setClipsToBounds(true);
        registerNotifications();
    }
    if (!m_hud->superview()) {
        if (auto window = targetWindow()) {
            // With interaction on, the box sits directly on the window; otherwise a new clear view
            // over the whole window takes the touches and holds the box.
            if (m_interaction) {
                window->addSubview(m_hud);
            } else {
                m_background = std::make_shared<View>(window->frame());
                m_background->setBackgroundColor(Color::clear());
                window->addSubview(m_background);
                m_background->addSubview(m_hud);
            }
        }
    }
    if (!m_spinner) {
        m_spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorStyle::WhiteLarge);
        m_spinner->setColor(Color::white());
        m_spinner->setHidesWhenStopped(true);
    }
    if (!m_spinner->superview())
        m_hud->addSubview(m_spinner);
    if (!m_label) {
        m_label = std::make_shared<Label>();
        m_label->setFont(Font::boldSystemFont(16));
        m_label->setTextColor(Color::white());
        m_label->setBackgroundColor(Color::clear());
        m_label->setTextAlignment(TextAlignment::Center);
        m_label->setNumberOfLines(0);
    }
    if (!m_label->superview())
        m_hud->addSubview(m_label);
}

void Flashpane::registerNotifications()
{
    auto& center = NotificationCenter::defaultCenter();
    auto self = weakThis<Flashpane>();
    // The observer blocks keep only a weak pane, so the notification centre never keeps it alive.
    std::weak_ptr<void> owner = self;
    center.addObserver(owner, Application::didChangeStatusBarOrientationNotification, nullptr, [self](const Notification&) {
        if (auto pane = self.lock())
            pane->hudOrient();
    });
    for (const char* name : { Keyboard::willShowNotification, Keyboard::didShowNotification, Keyboard::willHideNotification, Keyboard::didHideNotification }) {
        center.addObserver(owner, name, nullptr, [self](const Notification& notification) {
            if (auto pane = self.lock())
                pane->hudPosition(&notification);
        });
    }
}

void Flashpane::hudDestroy()
{
    NotificationCenter::defaultCenter().removeObserver(this);
    if (m_label)
        m_label->removeFromSuperview();
    m_label.reset();
    if (m_spinner)
        m_spinner->removeFromSuperview();
    m_spinner.reset();
    if (m_hud)
        m_hud->removeFromSuperview();
    m_hud.reset();
    if (m_background)
        m_background->removeFromSuperview();
    m_background.reset();
}

void Flashpane::hudSizeWithSpinWith(bool spin)
{
    if (!m_hud || !m_label || !m_spinner)
        return;
    // A text measured 50 wide keeps the box 100 wide, with the label spanning it from x 0; at 150
    // wide the box is 174 and the label starts at x 12. The box is 60 taller than the text.
    double width = 100;
    double height = 100;
    if (!m_label->text().empty()) {
        Size text = TextMeasurer::boundingSize(m_label->text(), m_label->font(), 200, 300);
        width = std::max(100.0, text.width + 24);
        height = text.height + 60;
        if (text.width + 24 < 100)
            m_label->setFrame({ 0, 50, 100, text.height });
        else
            m_label->setFrame({ 12, 50, text.width, text.height });
    } else {
        m_label->setFrame({});
    }
    m_hud->setBounds({ 0, 0, width, height });
    double spinnerHeight = m_spinner->bounds().height();
    // The spinner is centred across the box, and its top sits 7 points below the box's top.
    m_spinner->setCenter({ width / 2, spinnerHeight / 2 + 7 });
    // With no spinner the label is centred in the box but not above the spinner's bottom: a
    // 37-point spinner in an 80-high box puts it at y 44.
    if (!spin)
        m_label->setCenter({ width / 2, std::max(spinnerHeight + 7, height / 2) });
}

void Flashpane::hudOrient()
{
    if (!m_hud)
        return;
    double angle = 0;
    switch (Application::shared().statusBarOrientation()) {
    case InterfaceOrientation::PortraitUpsideDown:
        angle = std::numbers::pi;
        break;
    case InterfaceOrientation::LandscapeLeft:
        angle = -std::numbers::pi / 2;
        break;
    case InterfaceOrientation::LandscapeRight:
        angle = std::numbers::pi / 2;
        break;
    case InterfaceOrientation::Portrait:
        break;
    }
    m_hud->setTransform(angle == 0 ? AffineTransform::identity() : AffineTransform::rotation(angle));
}

void Flashpane::hudPosition(const Notification* notification)
{
    if (!m_hud)
        return;
    auto orientation = Application::shared().statusBarOrientation();
    double keyboard = 0;
    double duration = 0;
    if (!notification) {
        keyboard = keyboardHeight();
    } else {
        duration = numberIn(notification->userInfo, Keyboard::animationDurationKey);
        if (notification->name == Keyboard::willShowNotification || notification->name == Keyboard::didShowNotification) {
            // Portrait takes the keyboard's height and landscape its width, the extent that
            // narrows the free space; hide phases leave it 0, which recentres the box.
            Size frame = rectSizeIn(notification->userInfo, Keyboard::frameBeginKey);
            keyboard = isPortrait(orientation) ? frame.height : frame.width;
        }
    }
    Rect screen = Screen::mainBounds();
    double w = screen.width();
    double h = screen.height();
    Point center;
    // In portrait, 320 by 568 with a 216-point keyboard gives a centre of (160, 176), midway in
    // the space above the keyboard.
    switch (orientation) {
    case InterfaceOrientation::LandscapeLeft:
        center = { (w - keyboard) / 2, h / 2 };
        break;
    case InterfaceOrientation::LandscapeRight:
        center = { (w + keyboard) / 2, h / 2 };
        break;
    case InterfaceOrientation::PortraitUpsideDown:
        center = { w / 2, (h + keyboard) / 2 };
        break;
    case InterfaceOrientation::Portrait:
        center = { w / 2, (h - keyboard) / 2 };
        break;
    }
    ViewAnimationOptions options;
    options.allowUserInteraction = true;
    auto hud = m_hud;
    // The duration follows the keyboard's own animation; the block holds the box itself, so it
    // still runs if the pane drops it meanwhile.
    View::animateWithDuration(duration, 0, options, [hud, center] { hud->setCenter(center); });
}

double Flashpane::keyboardHeight() const
{
    return Keyboard::shared().height();
}

void Flashpane::hudShow()
{
    if (alpha() != 0 || !m_hud)
        return;
    setAlpha(1);
    // The resting transform keeps hudOrient's rotation, so the pop scales around it and ends back
    // on it.
    AffineTransform resting = m_hud->transform();
    m_hud->setAlpha(0);
    m_hud->setTransform(resting.scaled(popScale, popScale));
    ViewAnimationOptions options;
    options.allowUserInteraction = true;
    auto hud = m_hud;
    View::animateWithDuration(popDuration, 0, options, [hud, resting] {
        hud->setTransform(resting);
        hud->setAlpha(1);
    });
}

void Flashpane::hudHide()
{
    // A second dismiss during the fade keeps the first fade's end.
    if (alpha() != 1 || m_hiding)
        return;
    m_hiding = true;
    // The count taken here is checked in the completion to tell whether a show came in between.
    std::uint64_t generation = ++m_hideGeneration;
    ViewAnimationOptions options;
    options.allowUserInteraction = true;
    options.layoutSubviews = true;
    auto hud = m_hud;
    View::animateWithDuration(
        popDuration, 0, options,
        [hud] {
            if (!hud)
                return;
            hud->setTransform(hud->transform().scaled(fadeScale, fadeScale));
            hud->setAlpha(0);
        },
        [weak = weakThis<Flashpane>(), generation](bool) {
            auto self = weak.lock();
            if (!self || !self->m_hiding || self->m_hideGeneration != generation)
                return; // A new show took the box over during the fade.
            // Only the fade that is still current tears the box down and marks the overlay hidden.
            self->m_hiding = false;
            self->hudDestroy();
            self->setAlpha(0);
        });
}

void Flashpane::hudHideWithoutAnimation()
{
    // The pane's alpha stays 1 through a fade, so this also cuts a fade short; the bumped count
    // stops that fade's completion.
    if (alpha() != 1)
        return;
    m_hiding = false;
    ++m_hideGeneration;
    if (m_hud) {
        m_hud->setTransform(m_hud->transform().scaled(fadeScale, fadeScale));
        m_hud->setAlpha(0);
    }
    hudDestroy();
    setAlpha(0);
}

void Flashpane::timedHide()
{
    // The wait is fixed from the text shown now; nothing cancels it, so it hides
    // whatever the overlay shows when it falls due.
    std::size_t length = m_label ? platform::Text::length(m_label->text()) : 0;
    // A 10-character text waits 0.05 × 10 + 0.7 = 1.2 seconds; no text waits 0.7.
    double delay = 0.05 * static_cast<double>(length) + 0.7;
    RunLoop::main().postDelayed(seconds(delay), [weak = weakThis<Flashpane>()] {
        if (auto self = weak.lock())
            self->hudHide();
    });
}
