#pragma once

#include "account/BindingViewController.h"
#include "account/ForgetViewController.h"
#include "account/LoginViewController.h"
#include "tests/support/LoopbackServer.h"
#include "tests/support/TestApp.h"

#include <memory>
#include <string>

namespace account_testing {

using testing_support::LoopbackServer;
using testing_support::RecordedRequest;
using testing_support::ScriptedReply;
using testing_support::TestApp;

// The app launched into the login flow (guide already seen, nobody logged in), talking to
// a loopback server that answers every action "{}" unless a test scripts it.
struct AccountFlow {
    explicit AccountFlow(platform::Size screen = TestApp::screen568);

    TestApp app;
    LoopbackServer server;

    static ScriptedReply json(const std::string& body) { return ScriptedReply::json(body); }
    // A request that fails on the network side: the operation sees no reply.
    static ScriptedReply failure() { return ScriptedReply::failure("down"); }

    std::shared_ptr<LoginViewController> loginScreen() const;
    // Types into the login form and taps the login button.
    void logIn(const std::string& phone, const std::string& password);

    // The registration form filled and accepted: the binding screen for this number.
    std::shared_ptr<BindingViewController> openBinding(const std::string& phone = "13800138000", const std::string& password = "abcdef");
    std::shared_ptr<ForgetViewController> openForget();
    // Taps the back button of the screen on top.
    bool tapBack();
    // How many SMS codes the screens have asked for so far.
    static int codeRequests();

    // The message of the alert on top; empty when none is up.
    std::string alertMessage() const;
    std::vector<RecordedRequest> requestsTo(const std::string& action) const { return server.requestsTo(LoopbackServer::actionPath(action)); }
};

}
