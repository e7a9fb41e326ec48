#include "tools/standin-server/standin/StandinServer.h"

#include "tools/standin-server/standin/BaseAddress.h"
#include "tools/standin-server/standin/SampleFiles.h"
#include "tools/standin-server/standin/Reply.h"
#include "tools/standin-server/standin/RequestFrame.h"
#include "tools/standin-server/standin/TextRules.h"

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

// The reason a refusal gives in its body and on the log.
void sendRefusal(httplib::Response& response, int status, int code, const std::string& reason)
{
    GuardedHttpServer::refuse(response, status, reason);
    sendJson(response, status, Reply::refusal(code, reason));
}

// What went wrong is the log's; the client learns only that it did.
void sendFault(httplib::Response& response, const std::string& what)
{
    GuardedHttpServer::refuse(response, 500, "server fault: " + what);
    sendJson(response, 500, Reply::refusal(ServerFault, "server fault"));
}

}

StandinServer::StandinServer(ServerOptions options)
    : m_options(std::move(options))
    // Whatever the HTTP layer refuses by itself (no such path, a body too large)
    // still answers with a JSON object.
    , m_http(m_options.limits, [this](const std::string& line) { log(line); },
          [](httplib::Response& response, const std::string& reason) {
              sendJson(response, response.status, Reply::refusal(response.status == 404 ? UnknownAction : MalformedRequest, reason));
          },
          m_options.makeWorkerThread)
    , m_actions(ActionTable::standard())
{
    if (!m_options.log)
        m_console = std::make_unique<ConsoleLog>("[standin] ");
    // The HTTP layer's default options let a second server share a port that is in
    // use and take half its requests; a taken port must make start() fail instead.
    m_http.set_socket_options([](socket_t sock) {
        int yes = 1;
        ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
    });
    m_http.postWithBody(R"(/app188/([A-Za-z0-9_]+)\.kvel)", [this](const httplib::Request& request, const std::string& body, httplib::Response& response) {
        handleAction(request, body, response);
    });
    m_http.postWithBody("/standin/sms/send", [this](const httplib::Request&, const std::string& body, httplib::Response& response) {
        handleSmsSend(body, response);
    });
    m_http.Get("/standin/sms", [this](const httplib::Request& request, httplib::Response& response) {
        handleSmsCode(request, response);
    });
    m_http.postWithBody("/standin/sms/verify", [this](const httplib::Request&, const std::string& body, httplib::Response& response) {
        handleSmsVerify(body, response);
    });
    SampleFiles::install(m_http, m_options.seedDir);
    m_http.set_exception_handler([](const httplib::Request&, httplib::Response& response, std::exception_ptr error) {
        std::string what = "unknown";
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            what = exception.what();
        } catch (...) {
        }
        sendFault(response, what);
    });
}

StandinServer::~StandinServer()
{
    stop();
}

bool StandinServer::start()
{
    m_startProblem.clear();
    m_port = m_http.bind(m_options.host, m_options.port);
    if (m_port < 0) {
        m_startProblem = "cannot listen on " + m_options.host + ":" + std::to_string(m_options.port);
        return false;
    }
    // The lock comes before anything in the folder is read, so that a second stand-in
    // never touches the database of one that runs.
    m_folderLock = DataFolderLock::take(m_options.dataDir, m_startProblem);
    if (m_folderLock)
        m_backend = Backend::open(m_options, m_startProblem);
    if (!m_backend) {
        m_folderLock.reset();
        m_http.unbind();
        return false;
    }
    m_baseAddress = standin::baseAddress(m_options.host, m_port);
    m_backend->setBaseAddress(m_baseAddress);
    m_mall = std::make_unique<MallSite>(*m_backend);
    m_mall->install(m_http);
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
    m_http.stopServing();
    m_thread.join();
    // Nothing serves now: the database closes and the data folder is free for another.
    m_mall.reset();
    m_backend.reset();
    m_folderLock.reset();
}

void StandinServer::log(const std::string& line)
{
    std::lock_guard lock(m_logMutex);
    if (m_options.log)
        m_options.log(line);
    else
        m_console->write(line);
}

void StandinServer::handleAction(const httplib::Request& request, const std::string& body, httplib::Response& response)
{
    try {
        runAction(request, body, response);
    } catch (const std::exception& error) {
        // The action's transaction has rolled back; the request changed nothing.
        sendFault(response, error.what());
    }
}

void StandinServer::runAction(const httplib::Request& request, const std::string& body, httplib::Response& response)
{
    std::string name = request.matches.size() > 1 ? std::string(request.matches[1]) : std::string();

    DecodedForm form = RequestFrame::decodeForm(body);
    std::string problem = form.problem.empty() ? RequestFrame::check(form.fields) : form.problem;
    if (!problem.empty()) {
        sendRefusal(response, 400, MalformedRequest, problem);
        return;
    }

    const ActionTable::Action* action = m_actions.find(name);
    if (!action) {
        sendRefusal(response, 404, UnknownAction, "unknown action");
        return;
    }

    ActionRequest actionRequest(form.fields, form.fields.at("uuid"));
    if (action->access == ActionTable::Access::SignedIn) {
        std::string account = actionRequest.account();
        if (account.empty() || !m_backend->isSignedIn(account, actionRequest.device())) {
            sendRefusal(response, 403, NotSignedIn, "not logged in on this device");
            return;
        }
    }

    json reply = action->handler(*m_backend, actionRequest);
    rebaseSampleAddresses(reply, m_backend->baseAddress());
    if (m_options.logRequests)
        log(name + " -> " + reply.value("result", json()).dump());
    sendJson(response, 200, reply);
}

void StandinServer::handleSmsSend(const std::string& body, httplib::Response& response)
{
    DecodedForm form = RequestFrame::decodeForm(body);
    std::string phone = form.problem.empty() ? form.text("phone") : std::string();
    if (!TextRules::isPhoneNumber(phone)) {
        sendRefusal(response, 400, MalformedRequest, form.problem.empty() ? "phone must be 11 digits starting with 1" : form.problem);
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
        sendRefusal(response, 404, 10001, "no live code for this number");
        return;
    }
    json reply = Reply::result(Success);
    reply["phone"] = phone;
    reply["code"] = *code;
    sendJson(response, 200, reply);
}

void StandinServer::handleSmsVerify(const std::string& body, httplib::Response& response)
{
    DecodedForm form = RequestFrame::decodeForm(body);
    std::string phone = form.problem.empty() ? form.text("phone") : std::string();
    std::string code = form.problem.empty() ? form.text("code") : std::string();
    bool right = TextRules::isPhoneNumber(phone) && !code.empty() && m_backend->sms().verifyForReset(phone, code);
    // Answered as the SMS service's check answers: 1 right, 0 wrong.
    sendJson(response, 200, json { { "result", right ? 1 : 0 } });
}

}
