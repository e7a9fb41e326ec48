#include "host/ServiceConsole.h"

#include "host/HostHttp.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/LocationServices.h"
#include "platform/services/PushService.h"
#include "platform/services/ServiceCallLog.h"
#include "platform/services/SmsVerification.h"
#include "platform/ui/Application.h"

#include <ostream>

namespace host {

using namespace platform;

// Shared by the console and its callbacks. Once the console is destroyed, the weak pointers held
// by pending replies no longer lock, and those replies print nothing.
struct ServiceConsole::State {
    std::ostream* out { nullptr };
    std::string lastSmsCode;

    void say(const std::string& line) { *out << line << std::endl; }
};

namespace {

// One line per call, as "[service] name {arguments}".
std::string describe(const std::string& service, const ServiceCall& call)
{
    // Arguments are dumped on one line, with invalid UTF-8 replaced rather than raising an error.
    return "[" + service + "] " + call.name + (call.arguments.empty() ? "" : " " + call.arguments.dump(-1, ' ', false, Value::error_handler_t::replace));
}

// The stand-in server's SMS side lives beside the app's actions on the same origin.
std::string standinOrigin()
{
    std::string origin, path;
    // Empty when the server base URL is not plain http, which sends both SMS paths to their
    // fallbacks.
    if (!HostHttp::split(AppEnvironment::shared().serverBaseURL(), origin, path))
        return {};
    return origin;
}

void requestSmsCode(const std::string& phone, std::weak_ptr<ServiceConsole::State> weak)
{
    std::string origin = standinOrigin();
    // The HTTP calls block, so they run on the background queue. Only by-value captures of the
    // phone, the origin and the weak state go with them.
    BackgroundQueue::dispatch([phone, origin, weak] {
        std::string code;
        if (!origin.empty()) {
            // The code is fetched only after the send returned 200. It is kept only if the reply
            // is a JSON object with a string 'code'; any other outcome leaves it empty.
            auto sent = HostHttp::postForm(origin + "/standin/sms/send", "phone=" + HostHttp::formValue(phone));
            if (sent && sent->status == 200) {
                auto reply = HostHttp::get(origin + "/standin/sms?phone=" + HostHttp::formValue(phone));
                if (reply && reply->status == 200) {
                    auto value = BoundedJson::parse(reply->body);
                    if (value.is_object() && value.contains("code") && value["code"].is_string())
                        code = value["code"].get<std::string>();
                }
            }
        }
        RunLoop::main().post([phone, code, weak] {
            auto state = weak.lock();
            if (!state)
                return;
            if (code.empty()) {
                // No stand-in server to ask: the client's own code is the one to type.
                SmsVerification::shared().setAcceptedCode(std::nullopt);
                state->lastSmsCode = SmsVerification::shared().sentCode();
                state->say("[sms] no stand-in server answered; the code for " + phone + " is " + state->lastSmsCode);
                return;
            }
            // Hands the server's code to SmsVerification and records it for lastSmsCode.
            SmsVerification::shared().setAcceptedCode(code);
            state->lastSmsCode = code;
            state->say("[sms] the code for " + phone + " is " + code);
        });
    });
}

// The stand-in server checks a password reset's code itself and only then lets the
// password change; the app's check of the code is that check.
void checkSmsCode(const std::string& phone, const std::string& code, SmsVerification::CommitCallback result, std::weak_ptr<ServiceConsole::State> weak)
{
    std::string origin = standinOrigin();
    BackgroundQueue::dispatch([phone, code, origin, result = std::move(result), weak]() mutable {
        std::optional<int> answer;
        if (!origin.empty()) {
            auto reply = HostHttp::postForm(origin + "/standin/sms/verify", "phone=" + HostHttp::formValue(phone) + "&code=" + HostHttp::formValue(code));
            if (reply && reply->status == 200) {
                auto value = BoundedJson::parse(reply->body);
                if (value.is_object() && value.contains("result") && value["result"].is_number_integer())
                    answer = value["result"].get<int>();
            }
        }
        // `result` runs even when the console is gone, so the app's check is answered whenever a
        // callback was given; only the console line depends on State. A reply without an integer
        // 'result' falls back to SmsVerification's local answer.
        RunLoop::main().post([answer, code, result = std::move(result), weak] {
            auto state = weak.lock();
            int shown = answer ? *answer : SmsVerification::shared().localAnswer(code);
            if (state && !answer)
                state->say("[sms] no stand-in server answered; the code was checked on this side");
            if (result)
                result(shown);
        });
    });
}

}

ServiceConsole::ServiceConsole(std::ostream& out)
    : m_state(std::make_shared<State>())
{
    m_state->out = &out;
    std::weak_ptr<State> weak = m_state;
    ServiceCallLog::setObserver([weak](const std::string& service, const ServiceCall& call) {
        auto state = weak.lock();
        if (!state)
            return;
        state->say(describe(service, call));
        if (service == "sms" && call.name == "getVerificationCode")
            requestSmsCode(call.arguments.value("phoneNumber", ""), weak);
    });
    // Links the app asks the system to open (the update prompt's install link) go
    // nowhere on this system; the console shows them as it shows the services' calls.
    Application::shared().setOpenURLObserver([weak](const std::string& url) {
        if (auto state = weak.lock())
            state->say(describe("system", { "openURL", { { "url", url } } }));
    });
    SmsVerification::shared().setRemoteCheck([weak](const std::string& phone, const std::string& code, SmsVerification::CommitCallback result) {
        checkSmsCode(phone, code, std::move(result), weak);
    });
}

ServiceConsole::~ServiceConsole()
{
    // Clears each hook the constructor set, so no callback outlives the console.
    ServiceCallLog::setObserver(nullptr);
    Application::shared().setOpenURLObserver(nullptr);
    SmsVerification::shared().setRemoteCheck(nullptr);
}

std::string ServiceConsole::lastSmsCode() const
{
    return m_state->lastSmsCode;
}

void ServiceConsole::placeDevice()
{
    Placemark place;
    // Puts the device at one fixed placemark with the country, province, city and district filled
    // in.
    place.location = { 22.5431, 114.0579 };
    place.country = "中国";
    place.administrativeArea = "广东省";
    place.locality = "深圳市";
    place.subLocality = "福田区";
    LocationServices::shared().moveTo(place);
}

void ServiceConsole::answerRemoteNotificationRegistration()
{
    auto& app = Application::shared();
    // Answers only if the app asked, through Application or through the push service, and has a
    // delegate; the token is a fixed string.
    bool asked = app.remoteNotificationRegistrationCount() > 0 || PushService::shared().log().count("registerForRemoteNotificationTypes") > 0;
    if (asked && app.delegate())
        app.delegate()->applicationDidRegisterForRemoteNotificationsWithDeviceToken(app, "7a1c0d5e9b3f4a6e8d2c1b0a9f8e7d6c5b4a39281706f5e4d3c2b1a098f7e6d5");
}

}
