/*
 * Implements the process-wide application object: launch and the background and foreground calls
 * step its state and call the delegate hooks in lifecycle order, each followed by a notification
 * from the default centre. It also keeps weak references to its windows, the key window and a list
 * of URLs asked to open, and resetShared returns it and the shared UI services to their start
 * state between tests.
 */
#include "platform/ui/Application.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/Window.h"

namespace platform {

Application& Application::shared()
{
    static Application application;
    return application;
}

bool Application::launch(std::shared_ptr<ApplicationDelegate> delegate, const Value& launchOptions)
{
    m_delegate = std::move(delegate);
    bool result = true;
    // With no delegate, launch returns true, goes active and posts; with one, its launch result is
    // returned and it is told it became active after the state changes.
    if (auto d = m_delegate) {
        result = d->applicationDidFinishLaunchingWithOptions(*this, launchOptions);
        m_state = ApplicationState::Active;
        d->applicationDidBecomeActive(*this);
    }
    m_state = ApplicationState::Active;
    NotificationCenter::defaultCenter().post(didBecomeActiveNotification, this);
    return result;
}

void Application::enterBackground()
{
    // A local copy keeps the delegate alive through both hooks even if one of them clears it.
    auto d = m_delegate;
    if (d)
        d->applicationWillResignActive(*this);
    // The state changes between the two hooks, so the resign hook still sees the earlier state.
    m_state = ApplicationState::Background;
    if (d)
        d->applicationDidEnterBackground(*this);
    NotificationCenter::defaultCenter().post(didEnterBackgroundNotification, this);
}

void Application::enterForeground()
{
    auto d = m_delegate;
    if (d)
        d->applicationWillEnterForeground(*this);
    // The will-enter notification goes out before the state is active, did-become-active only
    // after.
    NotificationCenter::defaultCenter().post(willEnterForegroundNotification, this);
    m_state = ApplicationState::Active;
    if (d)
        d->applicationDidBecomeActive(*this);
    NotificationCenter::defaultCenter().post(didBecomeActiveNotification, this);
}

void Application::terminate()
{
    if (auto d = m_delegate)
        d->applicationWillTerminate(*this);
}

std::vector<std::shared_ptr<Window>> Application::windows() const
{
    std::vector<std::shared_ptr<Window>> list;
    for (const auto& weak : m_windows)
        if (auto window = weak.lock())
            list.push_back(window);
    return list;
}

void Application::windowBecameKey(const std::shared_ptr<Window>& window)
{
    // Expired windows are pruned on every call, and a window already listed is not added twice.
    std::erase_if(m_windows, [](const auto& weak) { return weak.expired(); });
    bool known = false;
    for (const auto& weak : m_windows)
        if (weak.lock() == window)
            known = true;
    if (!known)
        m_windows.push_back(window);
    m_keyWindow = window;
}

bool Application::canOpenURL(const std::string& url) const
{
    // Any string with something before its first colon passes: "tel:1" is accepted, ":x" and
    // "none" are not.
    auto colon = url.find(':');
    return colon != std::string::npos && colon > 0;
}

bool Application::openURL(const std::string& url)
{
    // Every URL is recorded and the observer told, even one canOpenURL rejects; the result only
    // reports that check.
    m_openedURLs.push_back(url);
    if (m_openURLObserver)
        m_openURLObserver(url);
    return canOpenURL(url);
}

void Application::setStatusBarOrientation(InterfaceOrientation orientation)
{
    m_orientation = orientation;
    NotificationCenter::defaultCenter().post(didChangeStatusBarOrientationNotification, this);
}

void Application::endEditing()
{
    if (auto window = keyWindow())
        window->endEditing(true);
}

Responder* Application::nextResponder() const
{
    // The responder chain ends at the delegate, or at nothing when none is set.
    return m_delegate.get();
}

void Application::resetShared()
{
    // Resets the fields one by one on the existing object, then clears each shared UI service so
    // one test's alerts, animations, images, keyboard state and title attributes do not reach the
    // next.
    auto& app = shared();
    app.m_delegate.reset();
    app.m_keyWindow.reset();
    app.m_windows.clear();
    app.m_badge = 0;
    app.m_openedURLs.clear();
    app.m_localNotificationCancels = 0;
    app.m_remoteRegistrations = 0;
    app.m_notificationTypes = 0;
    app.m_orientation = InterfaceOrientation::Portrait;
    app.m_statusBarHidden = false;
    app.m_state = ApplicationState::Inactive;
    AlertView::resetRecords();
    Animator::shared().reset();
    ImageLoader::shared().reset();
    Image::clearCache();
    Keyboard::shared().reset();
    NavigationBar::appearanceTitleTextAttributes() = {};
}

}
