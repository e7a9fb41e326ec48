// How long the app takes to give up on input nested far deeper than anything it expects,
// and how much memory that takes:
//  - a login reply {"a":{"a":...1...}} through the request layer against a loopback
//    server: the time from sending the request to the completion (which gets nothing),
//    with the bytes the reply log wrote;
//  - a web page of that many nested <div> elements, none closed, read as the web view
//    reads it;
// and, for a wide reply of ordinary depth, what the depth check costs beside the parse.
// Each figure is one run; the peak memory is the process's so far (depths go up). A
// reply that does not read gives the completion no account summary ("none").
//
// Usage: deep_input_bench [LEVELS...]   (default 1 5000 20000 100000; 1 is an ordinary reply)

#include "bench/BenchHome.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/BoundedJson.h"
#include "platform/foundation/Log.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/HtmlDocument.h"
#include "platform/ui/Window.h"
#include "server/FirstHttpRequest.h"
#include "server/LoginInfo.h"

#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <thread>
#include <vector>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

std::string nestedReply(int levels)
{
    std::string text;
    text.reserve(static_cast<std::size_t>(levels) * 7 + 1);
    for (int i = 0; i < levels; ++i)
        text += "{\"a\":";
    text += '1';
    text.append(static_cast<std::size_t>(levels), '}');
    return text;
}

std::string nestedPage(int levels)
{
    std::string page = "<!DOCTYPE html><html><head><title>deep</title></head><body>";
    for (int i = 0; i < levels; ++i)
        page += "<div>";
    // Left open, as a hostile page would: the parser closes every one at the end.
    return page + "bottom";
}

// A wide, shallow reply as the task list is: what the depth check costs beside the parse.
std::string wideReply()
{
    std::string text = "{\"result\":10000,\"list\":[";
    for (int i = 0; i < 20000; ++i)
        text += (i ? "," : "") + std::string("{\"id\":") + std::to_string(i) + ",\"title\":\"任务 \\\"" + std::to_string(i)
            + "\\\" [x]\",\"lijin\":\"0.50\",\"category\":1,\"steps\":[{\"a\":1},{\"b\":[2,3]}]}";
    return text + "]}";
}

template<typename Work>
double bestMilliseconds(Work work)
{
    double best = 1e9;
    for (int round = 0; round < 7; ++round) {
        auto start = Clock::now();
        work();
        best = std::min(best, std::chrono::duration<double, std::milli>(Clock::now() - start).count());
    }
    return best;
}

double peakMegabytes()
{
    rusage usage {};
    ::getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

}

int main(int argc, char** argv)
{
    std::vector<int> depths;
    for (int i = 1; i < argc; ++i)
        if (int levels = std::atoi(argv[i]); levels > 0)
            depths.push_back(levels);
    if (depths.empty())
        depths = { 1, 5000, 20000, 100000 };

    BenchHome home("tallowick-bench");
    if (home.root().empty())
        return 1;
    auto& env = AppEnvironment::shared();

    // The reply log goes to the console in the app; here only its size is kept.
    std::atomic<std::size_t> logged { 0 };
    Log::setSink([&](const std::string& line) { logged += line.size(); });

    // The overlay that a failed login shows needs a window to go on.
    Application::resetShared();
    auto window = std::make_shared<Window>();
    window->makeKeyAndVisible();

    httplib::Server server;
    std::string body;
    server.Post("/app188/login.kvel", [&](const httplib::Request&, httplib::Response& response) { response.set_content(body, "application/json"); });
    int port = server.bind_to_any_port("127.0.0.1");
    std::thread listening([&] { server.listen_after_bind(); });
    env.setServerBaseURL("http://127.0.0.1:" + std::to_string(port) + "/app188/");

    // A shallow reply first, so that the figures leave out the making of the device
    // identifier and the first connection.
    body = nestedReply(1);
    bool warm = false;
    FirstHttpRequest::requestToLoginWithPhoneNumber("13800000000", "secret", [&](auto...) { warm = true; });
    RunLoop::main().runUntil([&] { return warm; }, std::chrono::seconds(30));

    std::printf("%9s %9s %12s %8s %12s %12s %10s\n", "levels", "reply KB", "to failure", "summary", "log bytes", "page parse", "peak MB");
    for (int levels : depths) {
        body = nestedReply(levels);
        logged = 0;
        bool done = false;
        bool gotSummary = false;
        auto start = Clock::now();
        FirstHttpRequest::requestToLoginWithPhoneNumber("13800000000", "secret", [&](OptionalValue, std::shared_ptr<LoginInfo> info, std::optional<std::string>) {
            done = true;
            gotSummary = info != nullptr;
        });
        RunLoop::main().runUntil([&] { return done; }, std::chrono::minutes(10));
        double replySeconds = std::chrono::duration<double>(Clock::now() - start).count();

        std::string page = nestedPage(levels);
        start = Clock::now();
        auto document = HtmlDocument::parse(page, HtmlDocument::defaultBudget());
        double pageSeconds = std::chrono::duration<double>(Clock::now() - start).count();
        bool pageRead = document && document->bodyText() == "bottom";

        std::printf("%9d %9.0f %10.3f s %8s %12zu %10.3f s%s %10.0f\n", levels, body.size() / 1024.0, replySeconds, done ? (gotSummary ? "made" : "none") : "no call",
            logged.load(), pageSeconds, pageRead ? " " : "!", peakMegabytes());
        std::fflush(stdout);
    }
    std::printf("(\"!\" after the page time: the page's text was not read back; past its budget it fails to load)\n");

    std::string wide = wideReply();
    volatile std::size_t sink = 0; // keeps the work from being optimised away
    double check = bestMilliseconds([&] { sink = sink + (BoundedJson::nestsDeeperThan(wide, BoundedJson::maximumDepth) ? 1 : 0); });
    double parse = bestMilliseconds([&] { sink = sink + Value::parse(wide, nullptr, false).size(); });
    std::printf("a wide reply of %.0f KB: depth check %.2f ms, parse %.2f ms (check / parse %.3f)\n", wide.size() / 1024.0, check, parse, check / parse);

    server.stop();
    listening.join();
    Log::setSink(nullptr);
    return 0;
}
