/*
 * Drives the launched test app through the account screens with simulated taps and typing. Each
 * step is checked with a non-fatal expectation, so a test goes on after a missed tap. The
 * navigation helpers advance the clock one second for the push or pop animation before reading the
 * top screen.
 */
#include "tests/account/AccountFlow.h"

#include "account/RegisterViewController.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/NavigationController.h"

#include <gtest/gtest.h>

using namespace platform;

namespace account_testing {

AccountFlow::AccountFlow(Size screen)
    : app(screen)
{
    // The server and the isGuided default are set before launch, so the first requests reach the
    // loopback server and the app opens on login rather than the guide.
    server.useAsAppServer();
    app.setDefault("isGuided", Value("YES"));
    app.launch();
}

std::shared_ptr<LoginViewController> AccountFlow::loginScreen() const
{
    return app.topScreenAs<LoginViewController>();
}

void AccountFlow::logIn(const std::string& phone, const std::string& password)
{
    EXPECT_TRUE(app.typeInto(LoginViewController::PhoneTag, phone));
    EXPECT_TRUE(app.typeInto(LoginViewController::PassWordTag, password));
    EXPECT_TRUE(app.tapTag(LoginViewController::LoginTag));
}

std::shared_ptr<BindingViewController> AccountFlow::openBinding(const std::string& phone, const std::string& password)
{
    EXPECT_TRUE(app.tapTag(LoginViewController::RegisterTag));
    EXPECT_TRUE(app.typeInto(RegisterViewController::PhoneTag, phone));
    EXPECT_TRUE(app.typeInto(RegisterViewController::PassWordTag, password));
    EXPECT_TRUE(app.typeInto(RegisterViewController::ConfirmTag, password));
    EXPECT_TRUE(app.tapText("下一步"));
    app.advance(std::chrono::seconds(1)); // the push's animation
    return app.topScreenAs<BindingViewController>();
}

std::shared_ptr<ForgetViewController> AccountFlow::openForget()
{
    EXPECT_TRUE(app.tapTag(LoginViewController::ForgetTag));
    app.advance(std::chrono::seconds(1));
    return app.topScreenAs<ForgetViewController>();
}

int AccountFlow::codeRequests()
{
    // The log belongs to the shared SMS service, not to this flow.
    return platform::SmsVerification::shared().log().count("getVerificationCode");
}

bool AccountFlow::tapBack()
{
    auto screen = app.topScreen();
    auto item = screen ? screen->navigationItem().leftBarButtonItem() : nullptr;
    // With no top screen, or a back item without a custom view, this returns false and advances no
    // time.
    if (!item || !item->customView())
        return false;
    bool tapped = app.tap(item->customView());
    app.advance(std::chrono::seconds(1));
    return tapped;
}

std::string AccountFlow::alertMessage() const
{
    auto alerts = app.visibleAlerts();
    // The last visible alert is taken as the one on top.
    return alerts.empty() ? std::string() : alerts.back()->message();
}

}
