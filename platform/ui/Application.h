#pragma once

#include "platform/foundation/Values.h"
#include "platform/ui/Responder.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Application;
class Window;

// The app's side of the life cycle. Every callback has a default that does nothing.
class ApplicationDelegate : public Responder {
public:
    // The app's main window, where the app keeps one.
    virtual std::shared_ptr<Window> window() const { return nullptr; }

    virtual bool applicationDidFinishLaunchingWithOptions(Application&, const Value& launchOptions)
    {
        (void)launchOptions;
        return true;
    }
    virtual void applicationWillResignActive(Application&) { }
    virtual void applicationDidEnterBackground(Application&) { }
    virtual void applicationWillEnterForeground(Application&) { }
    virtual void applicationDidBecomeActive(Application&) { }
    virtual void applicationWillTerminate(Application&) { }
    virtual void applicationDidRegisterForRemoteNotificationsWithDeviceToken(Application&, const std::string& deviceToken) { (void)deviceToken; }
    virtual void applicationDidFailToRegisterForRemoteNotificationsWithError(Application&, const std::string& error) { (void)error; }
    virtual void applicationDidReceiveRemoteNotification(Application&, const Value& userInfo) { (void)userInfo; }
    // The handler takes the fetch result (0: new data).
    virtual void applicationDidReceiveRemoteNotificationFetchCompletionHandler(Application& app, const Value& userInfo, std::function<void(int)> completion)
    {
        applicationDidReceiveRemoteNotification(app, userInfo);
        if (completion)
            completion(0);
    }
    virtual bool applicationHandleOpenURL(Application&, const std::string& url)
    {
        (void)url;
        return false;
    }
    virtual bool applicationOpenURLSourceApplicationAnnotation(Application& app, const std::string& url, const std::string& sourceApplication, const Value& annotation)
    {
        (void)sourceApplication;
        (void)annotation;
        return applicationHandleOpenURL(app, url);
    }
};

enum class InterfaceOrientation { Portrait, PortraitUpsideDown, LandscapeLeft, LandscapeRight };
enum class ApplicationState { Active, Inactive, Background };

// The running app: its delegate, windows, icon badge and the requests it makes of the
// system (opening URLs, notifications), which are recorded so tests and the host can
// read them. The host and tests drive the life cycle through launch/enterBackground/
// enterForeground/terminate.
class Application : public Responder {
public:
    static Application& shared();

    static constexpr const char* didChangeStatusBarOrientationNotification = "UIApplicationDidChangeStatusBarOrientationNotification";
    static constexpr const char* didEnterBackgroundNotification = "UIApplicationDidEnterBackgroundNotification";
    static constexpr const char* willEnterForegroundNotification = "UIApplicationWillEnterForegroundNotification";
    static constexpr const char* didBecomeActiveNotification = "UIApplicationDidBecomeActiveNotification";

    const std::shared_ptr<ApplicationDelegate>& delegate() const { return m_delegate; }
    void setDelegate(std::shared_ptr<ApplicationDelegate> delegate) { m_delegate = std::move(delegate); }

    // --- Life cycle ---
    // Sets the delegate, finishes launching with the options, then becomes active.
    bool launch(std::shared_ptr<ApplicationDelegate>, const Value& launchOptions = Value::object());
    void enterBackground();
    void enterForeground();
    void terminate();
    ApplicationState applicationState() const { return m_state; }

    // --- Windows ---
    std::shared_ptr<Window> keyWindow() const { return m_keyWindow.lock(); }
    std::vector<std::shared_ptr<Window>> windows() const;

    // --- System requests ---
    long applicationIconBadgeNumber() const { return m_badge; }
    void setApplicationIconBadgeNumber(long number) { m_badge = number; }
    bool canOpenURL(const std::string& url) const;
    // Records the URL, and tells the observer; answers whether it could be handed over
    // (any URL with a scheme). Nothing on this system opens it.
    bool openURL(const std::string& url);
    const std::vector<std::string>& openedURLs() const { return m_openedURLs; }
    // Sees every URL the app asks to open (the host prints them); nullptr removes it.
    void setOpenURLObserver(std::function<void(const std::string& url)> observer) { m_openURLObserver = std::move(observer); }
    void cancelAllLocalNotifications() { ++m_localNotificationCancels; }
    int localNotificationCancelCount() const { return m_localNotificationCancels; }
    void registerForRemoteNotifications() { ++m_remoteRegistrations; }
    int remoteNotificationRegistrationCount() const { return m_remoteRegistrations; }
    // Types as a mask (badge 1, sound 2, alert 4).
    void registerUserNotificationSettings(int types) { m_notificationTypes = types; }
    int registeredNotificationTypes() const { return m_notificationTypes; }
    InterfaceOrientation statusBarOrientation() const { return m_orientation; }
    // Posts the orientation change notification.
    void setStatusBarOrientation(InterfaceOrientation);
    bool isStatusBarHidden() const { return m_statusBarHidden; }
    void setStatusBarHidden(bool hidden) { m_statusBarHidden = hidden; }

    // Ends editing in the key window (hides the keyboard).
    void endEditing();

    Responder* nextResponder() const override;

    // Back to a fresh app: no delegate, no windows, nothing recorded; also clears the
    // shown alerts, running animations and the image cache (a test's set-up).
    static void resetShared();

    // --- used by windows ---
    void windowBecameKey(const std::shared_ptr<Window>&);

private:
    Application() = default;
    std::shared_ptr<ApplicationDelegate> m_delegate;
    std::weak_ptr<Window> m_keyWindow;
    std::vector<std::weak_ptr<Window>> m_windows;
    long m_badge { 0 };
    std::vector<std::string> m_openedURLs;
    std::function<void(const std::string&)> m_openURLObserver;
    int m_localNotificationCancels { 0 };
    int m_remoteRegistrations { 0 };
    int m_notificationTypes { 0 };
    InterfaceOrientation m_orientation { InterfaceOrientation::Portrait };
    bool m_statusBarHidden { false };
    ApplicationState m_state { ApplicationState::Inactive };
};

}
