#pragma once

#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Values.h"
#include "platform/net/Reachability.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/support/TempHome.h"

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class AppDelegate;

namespace testing_support {

// The whole app, launched as a user would start it, for tests of screens and flows.
//
//   TestApp app(TestApp::screen568);       // temporary home, manual clock, fresh services
//   app.setDefault("isGuided", "YES");     // what earlier runs left on the device
//   server.useAsAppServer();               // a LoopbackServer, if the test talks to one
//   app.launch();                          // AppDelegate through platform::Application
//   app.tapText("登录");
//   app.advance(1500ms);
//   EXPECT_EQ(app.overlayText(), "当前网络不给力呦!");
//
// Making a TestApp gives a temporary home and keychain (TempHome), the manual clock at
// its fixed start, empty user defaults, the network on Wi-Fi, and every shared object of
// the app and its outside services fresh: the application, alerts, status overlay,
// toast, location lookup and the service stand-ins. The screen size is a setting read at
// launch. Everything is undone when the TestApp goes. Its taps and typing go through the
// window's touch entry, so a view that something covers cannot be tapped; a failing
// operation answers false and logs what was on screen.
class TestApp {
public:
    static constexpr platform::Size screen480 { 320, 480 };
    static constexpr platform::Size screen568 { 320, 568 };
    static constexpr platform::Size screen667 { 375, 667 };

    explicit TestApp(platform::Size screen = screen568);
    ~TestApp();
    TestApp(const TestApp&) = delete;
    TestApp& operator=(const TestApp&) = delete;

    TempHome& home() { return m_home; }

    // --- Before launch ---
    // Stores (or with nothing, removes) a user default as an earlier run would have.
    void setDefault(const std::string& key, platform::OptionalValue value);
    // Launches with a new AppDelegate and runs what the launch posted.
    void launch(const platform::Value& launchOptions = platform::Value::object());
    // Launches as a user past the guide who signed in on an earlier run: "isGuided" and
    // "isLogined" stored, and "phoneNumber" when there is one.
    void launchSignedIn(const std::optional<std::string>& phone = std::nullopt);
    // Launches past the guide with the phone number stored but no sign-in, and only then
    // stores "isLogined", as a sign-in during the run would: the launch itself saw a
    // signed-out user.
    void launchThenSignIn(const std::string& phone);

    // --- The app ---
    std::shared_ptr<AppDelegate> delegate() const;
    std::shared_ptr<platform::Window> window() const;
    std::shared_ptr<platform::ViewController> rootViewController() const;
    template<typename T>
    std::shared_ptr<T> root() const { return std::dynamic_pointer_cast<T>(rootViewController()); }
    // The navigation stack on show: the root itself, or the selected tab's; nullptr
    // when the root is neither (the guide).
    std::shared_ptr<platform::NavigationController> navigationController() const;
    // The top screen of that stack; the root when there is no stack.
    std::shared_ptr<platform::ViewController> topScreen() const;
    template<typename T>
    std::shared_ptr<T> topScreenAs() const { return std::dynamic_pointer_cast<T>(topScreen()); }
    // Pushes the screen onto the stack on show without animation, as a row tap would,
    // and runs what that started (its first requests answered).
    template<typename T>
    std::shared_ptr<T> open(std::shared_ptr<T> screen)
    {
        navigationController()->pushViewController(screen, false);
        runUntilIdle();
        return screen;
    }

    // --- Finding views (front-most first, hidden and transparent views skipped) ---
    // Under `within`, or the whole key window when nullptr. Prefers a view a tap would
    // reach.
    std::shared_ptr<platform::View> viewWithTag(int tag, const std::shared_ptr<platform::View>& within = nullptr) const;
    // A label showing exactly this text, or a button with this title.
    std::shared_ptr<platform::View> viewWithText(const std::string& text, const std::shared_ptr<platform::View>& within = nullptr) const;

    // --- The user's hand ---
    // Each runs what the gesture posted before it returns. A tap lands at the view's
    // centre; on a view that takes no touches inside one that does (a label in a
    // button) it presses the enclosing view. It fails when anything else is in the way.
    bool tap(const std::shared_ptr<platform::View>& view);
    bool tapTag(int tag, const std::shared_ptr<platform::View>& within = nullptr);
    bool tapText(const std::string& text, const std::shared_ptr<platform::View>& within = nullptr);
    bool tapPoint(platform::Point windowPoint);
    bool swipe(platform::Point from, platform::Point to, int steps = 5);
    // Types into the first responder.
    bool type(const std::string& text);
    // Taps the view with the tag (a text field) and types into it.
    bool typeInto(int tag, const std::string& text, const std::shared_ptr<platform::View>& within = nullptr);
    bool pressReturn();

    // --- Time ---
    // Moves the manual clock, firing what falls due on the way; then runs what is ready.
    void advance(std::chrono::microseconds by);
    int runUntilIdle();
    // Runs (really waiting for other threads, the clock standing still) until the
    // condition holds; false when it did not within the limit.
    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20));

    // --- What the user sees ---
    std::vector<std::string> textsOnScreen() const;
    bool overlayShown() const;
    // The status overlay's text while it is shown (empty for a spinner without text).
    std::optional<std::string> overlayText() const;
    // The toast bubble's text while it is on screen.
    std::optional<std::string> toastText() const;
    // Every alert shown since the TestApp was made, oldest first; and those still up.
    const std::vector<std::shared_ptr<platform::AlertView>>& alertsShown() const;
    std::vector<std::shared_ptr<platform::AlertView>> visibleAlerts() const;
    bool tapAlertButton(const std::string& title);
    std::string describeScreen() const;

    // --- The device ---
    void enterBackground();
    void enterForeground();
    // Switches the network; reachability monitors post their change.
    void setNetwork(platform::NetworkStatus status);

    static void resetSharedState();

private:
    TempHome m_home;
};

// The texts of the labels under the view (itself included), in tree order.
std::vector<std::string> labelTexts(const std::shared_ptr<platform::View>& root);

}
