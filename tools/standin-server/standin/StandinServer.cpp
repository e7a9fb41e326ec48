#include "tools/standin-server/standin/StandinServer.h"

#include "tools/standin-server/standin/BaseAddress.h"
#include "tools/standin-server/standin/SampleFiles.h"
#include "tools/standin-server/standin/Reply.h"
#include "tools/standin-server/standin/RequestFrame.h"
#include "tools/standin-server/standin/TextRules.h"

#include <iostream>

namespace standin {

namespace {

using nlohmann::json;

constexpr int ServerFault = 10096;

void sendJson(httplib::Response& response, int status, const json& body)
{
    response.status = status;
    // Every text in a reply was checked as UTF-8 on the way in; replacing
    // keeps a reply well-formed should anything slip through.
    response.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json; charset=utf-8");
}

std::string shortened(std::string text)
{
    if (text.size() > 64)
        text = text.substr(0, 64) + "...";
    return text;
}

}

StandinServer::StandinServer(ServerOptions options)
    : m_backend(std::make_unique<Backend>(options))
    , m_actions(ActionTable::standard())
    , m_mall(*m_backend)
{
    m_http.set_payload_max_length(maxBodyBytes);
    // An idle kept-alive connection holds stop() until its time-out runs out; the app
    // keeps its connections open, so a long time-out would make every stop wait for it.
    m_http.set_keep_alive_timeout(1);
    // The HTTP layer's default options let a second server share a port that is in
    // use and take half its requests; a taken port must make start() fail instead.
    m_http.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    m_http.Post(R"(/app188/([A-Za-z0-9_]+)\.kvel)", [this](const httplib::Request& request, httplib::Response& response) {
        handleAction(request, response);
    });
    m_http.Post("/standin/sms/send", [this](const httplib::Request& request, httplib::Response& response) {
        handleSmsSend(request, response);
    });
    m_http.Get("/standin/sms", [this](const httplib::Request& request, httplib::Response& response) {
        handleSmsCode(request, response);
    });
    m_http.Post("/standin/sms/verify", [this](const httplib::Request& request, httplib::Response& response) {
        handleSmsVerify(request, response);
    });
    m_mall.install(m_http);
    SampleFiles::install(m_http, m_backend->options().seedDir);
    // Whatever the HTTP layer refuses by itself (no such path, a body too large)
    // still answers with a JSON object.
    m_http.set_error_handler(httplib::Server::HandlerWithResponse([](const httplib::Request&, httplib::Response& response) {
        if (!response.body.empty())
            return httplib::Server::HandlerResponse::Unhandled;
        int code = response.status == 404 ? UnknownAction : MalformedRequest;
        sendJson(response, response.status, Reply::refusal(code, "HTTP " + std::to_string(response.status)));
        return httplib::Server::HandlerResponse::Handled;
    }));
    m_http.set_exception_handler([this](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        std::string what = "unknown";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            what = exception.what();
        } catch (...) {
        }
        log("fault: " + what);
        sendJson(response, 500, Reply::refusal(ServerFault, "server fault"));
    });
}

StandinServer::~StandinServer()
{
    stop();
}

bool StandinServer::start()
{
    const ServerOptions& options = m_backend->options();
    if (options.port == 0) {
        m_port = m_http.bind_to_any_port(options.host);
        if (m_port < 0)
            return false;
    } else {
        if (!m_http.bind_to_port(options.host, options.port))
            return false;
        m_port = options.port;
    }
    m_backend->setBaseAddress(standin::baseAddress(options.host, m_port));
    m_listenEnded = false;
    m_thread = std::thread([this] {
        m_http.listen_after_bind();
        m_listenEnded = true;
    });
    // The socket already listens; waiting here makes a stop() right after
    // start() reach a running accept loop.
    while (!m_http.is_running() && !m_listenEnded)
        std::this_thread::yield();
    return !m_listenEnded;
}

void StandinServer::stop()
{
    if (!m_thread.joinable())
        return;
    m_http.stop();
    m_thread.join();
}

void StandinServer::log(const std::string& line)
{
    std::lock_guard lock(m_logMutex);
    std::cout << "[standin] " << line << std::endl;
}

void StandinServer::handleAction(const httplib::Request& request, httplib::Response& response)
{
    try {
        runAction(request, response);
    } catch (const std::exception& error) {
        // The action's transaction has rolled back; the request changed nothing.
        log(std::string("fault: ") + error.what());
        sendJson(response, 500, Reply::refusal(ServerFault, "server fault"));
    }
}

void StandinServer::runAction(const httplib::Request& request, httplib::Response& response)
{
    std::string name = request.matches.size() > 1 ? std::string(request.matches[1]) : std::string();
    bool logRequests = m_backend->options().logRequests;

    DecodedForm form = RequestFrame::decodeForm(request.body);
    std::string problem = form.problem.empty() ? RequestFrame::check(form.fields) : form.problem;
    if (!problem.empty()) {
        if (logRequests)
            log("refused " + shortened(name) + ": " + problem);
        sendJson(response, 400, Reply::refusal(MalformedRequest, problem));
        return;
    }

    const ActionTable::Action* action = m_actions.find(name);
    if (!action) {
        if (logRequests)
            log("refused unknown action " + shortened(name));
        sendJson(response, 404, Reply::refusal(UnknownAction, "unknown action"));
        return;
    }

    ActionRequest actionRequest(form.fields, form.fields.at("uuid"));
    if (action->access == ActionTable::Access::SignedIn) {
        std::string account = actionRequest.account();
        if (account.empty() || !m_backend->isSignedIn(account, actionRequest.device())) {
            if (logRequests)
                log("refused " + name + ": not logged in on this device");
            sendJson(response, 403, Reply::refusal(NotSignedIn, "not logged in on this device"));
            return;
        }
    }

    json reply = action->handler(*m_backend, actionRequest);
    rebaseSampleAddresses(reply, m_backend->baseAddress());
    if (logRequests)
        log(name + " -> " + reply.value("result", json()).dump());
    sendJson(response, 200, reply);
}

void StandinServer::handleSmsSend(const httplib::Request& request, httplib::Response& response)
{
    std::string phone = request.get_param_value("phone");
    if (!TextRules::isPhoneNumber(phone)) {
        sendJson(response, 400, Reply::refusal(MalformedRequest, "phone must be 11 digits starting with 1"));
        return;
    }
    std::string code = m_backend->sms().issue(phone);
    // This console is where the stand-in delivers its SMS.
    log("SMS code for " + phone + ": " + code);
    sendJson(response, 200, Reply::result(Success));
}

void StandinServer::handleSmsCode(const httplib::Request& request, httplib::Response& response)
{
    std::string phone = request.get_param_value("phone");
    auto code = TextRules::isPhoneNumber(phone) ? m_backend->sms().liveCode(phone) : std::nullopt;
    if (!code) {
        sendJson(response, 404, Reply::refusal(10001, "no live code for this number"));
        return;
    }
    json reply = Reply::result(Success);
    reply["phone"] = phone;
    reply["code"] = *code;
    sendJson(response, 200, reply);
}

void StandinServer::handleSmsVerify(const httplib::Request& request, httplib::Response& response)
{
    std::string phone = request.get_param_value("phone");
    std::string code = request.get_param_value("code");
    bool right = TextRules::isPhoneNumber(phone) && !code.empty() && m_backend->sms().verifyForReset(phone, code);
    // Answered as the SMS service's check answers: 1 right, 0 wrong.
    sendJson(response, 200, json { { "result", right ? 1 : 0 } });
}

}
