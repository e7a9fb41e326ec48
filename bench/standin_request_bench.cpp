// The app's whole request path against the real stand-in server: N getConfig requests
// through BaseRequest, one after another, each answered on the main loop before the
// next goes out, beside the same N as plain libcurl POSTs on one reused easy handle.
// Prints both per request and their ratio. The app should cost no more than 1.5 times
// the plain POST.
//
// Both sides keep their connection alive between requests; the stand-in closes one
// after its hundredth reply, so both open a new one as often. The plain POST sends the
// app's own request: the same signed form body, built once, and the same headers
// (languages, user agent, compressed replies accepted), so the server does the same
// work for both and the difference is the app's layer: the hand-over to the HTTP
// thread and back to the main loop, and the decoding of the reply.
//
// A third figure splits the difference: the same plain POST, made on a thread that
// sleeps in curl_multi_poll until curl_multi_wakeup asks it, and answers through the
// main loop, as the app's replies come. Above the plain POST it costs the two
// hand-overs between threads as the kernel makes them, each a wake-up of a sleeping
// thread. The app's path adds its own work (signing, the form and headers, the
// transfer's setting up on the shared multi handle, the reply's decoding) but saves
// one of those wake-ups: its HTTP thread stays awake briefly after a reply, and the
// next request of this loop comes within that time.
//
// Usage: standin_request_bench [N]   (default 2000)

#include "bench/BenchHome.h"
#include "platform/foundation/AppEnvironment.h"
#include "platform/foundation/RunLoop.h"
#include "platform/net/HttpClient.h"
#include "platform/net/HttpTransport.h"
#include "server/BaseRequest.h"
#include "server/KeychainIDFA.h"
#include "server/StringUUID.h"
#include "tools/standin-server/standin/StandinServer.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <curl/curl.h>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>
#include <unistd.h>

using namespace platform;
using Clock = std::chrono::steady_clock;

namespace {

constexpr double target = 1.5;
constexpr const char* action = "getConfig";

bool succeeded(const OptionalValue& reply)
{
    return reply && reply->is_object() && reply->value("result", 0) == 10000;
}

double timeAppRequests(int n)
{
    int failures = 0;
    auto start = Clock::now();
    for (int i = 0; i < n; ++i) {
        bool done = false;
        BaseRequest::requestWithString(action, std::nullopt, [&](OptionalValue reply) {
            done = true;
            failures += succeeded(reply) ? 0 : 1;
        });
        RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(30));
    }
    double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
    if (failures)
        std::fprintf(stderr, "%d of %d requests through BaseRequest failed\n", failures, n);
    return elapsed;
}

// The body BaseRequest sends for the action, signed once; the stand-in takes any time
// stamp of the right form, so it stays good for the whole run.
std::string signedBody()
{
    std::string uuid = KeychainIDFA::IDFA().value_or("");
    std::string time = StringUUID::time();
    std::string version = StringUUID::version();
    Value fields = Value::object();
    fields["uuid"] = uuid;
    fields["v"] = version;
    fields["t"] = time;
    fields["c"] = "apple";
    fields["h"] = StringUUID::stringToMD5(uuid + version + time);
    return HttpClient::formBody(fields);
}

std::size_t keep(char* data, std::size_t size, std::size_t count, void* sink)
{
    static_cast<std::string*>(sink)->append(data, size * count);
    return size * count;
}

class PlainPoster {
public:
    PlainPoster(const std::string& url, const std::string& body)
        : m_body(body)
    {
        m_headers = curl_slist_append(m_headers, "Content-Type: application/x-www-form-urlencoded");
        if (auto languages = HttpClient::acceptLanguageHeader(); !languages.empty())
            m_headers = curl_slist_append(m_headers, ("Accept-Language: " + languages).c_str());
        m_headers = curl_slist_append(m_headers, ("User-Agent: " + HttpClient::userAgentHeader()).c_str());
        m_headers = curl_slist_append(m_headers, "Expect:");
        m_easy = curl_easy_init();
        curl_easy_setopt(m_easy, CURLOPT_URL, url.c_str());
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDS, m_body.c_str());
        curl_easy_setopt(m_easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(m_body.size()));
        curl_easy_setopt(m_easy, CURLOPT_HTTPHEADER, m_headers);
        curl_easy_setopt(m_easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
        curl_easy_setopt(m_easy, CURLOPT_TIMEOUT_MS, 15000L);
        curl_easy_setopt(m_easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(m_easy, CURLOPT_WRITEFUNCTION, keep);
        curl_easy_setopt(m_easy, CURLOPT_WRITEDATA, &m_reply);
    }
    ~PlainPoster()
    {
        curl_easy_cleanup(m_easy);
        curl_slist_free_all(m_headers);
    }
    PlainPoster(const PlainPoster&) = delete;
    PlainPoster& operator=(const PlainPoster&) = delete;

    bool post()
    {
        m_reply.clear();
        long status = 0;
        if (curl_easy_perform(m_easy) == CURLE_OK)
            curl_easy_getinfo(m_easy, CURLINFO_RESPONSE_CODE, &status);
        return status == 200 && !m_reply.empty();
    }

    double time(int n)
    {
        int failures = 0;
        auto start = Clock::now();
        for (int i = 0; i < n; ++i)
            failures += post() ? 0 : 1;
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (failures)
            std::fprintf(stderr, "%d of %d plain posts failed\n", failures, n);
        return elapsed;
    }

private:
    std::string m_body;
    std::string m_reply;
    curl_slist* m_headers { nullptr };
    CURL* m_easy { nullptr };
};

// Plain POSTs made on a thread of their own, asked and answered as the HTTP thread is.
class HandedOverPoster {
public:
    explicit HandedOverPoster(PlainPoster& poster)
        : m_poster(poster)
        , m_multi(curl_multi_init())
        , m_thread([this] { serve(); })
    {
    }
    ~HandedOverPoster()
    {
        m_stopping = true;
        curl_multi_wakeup(m_multi);
        m_thread.join();
        curl_multi_cleanup(m_multi);
    }
    HandedOverPoster(const HandedOverPoster&) = delete;
    HandedOverPoster& operator=(const HandedOverPoster&) = delete;

    double time(int n)
    {
        int failures = 0;
        auto start = Clock::now();
        for (int i = 0; i < n; ++i) {
            bool done = false;
            m_answer = [&](bool ok) {
                done = true;
                failures += ok ? 0 : 1;
            };
            RunLoop::main().beginExternalWork();
            m_asked = true;
            curl_multi_wakeup(m_multi);
            RunLoop::main().runUntil([&] { return done; }, std::chrono::seconds(30));
        }
        double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
        if (failures)
            std::fprintf(stderr, "%d of %d handed-over posts failed\n", failures, n);
        return elapsed;
    }

private:
    void serve()
    {
        while (!m_stopping) {
            curl_multi_poll(m_multi, nullptr, 0, 1000, nullptr);
            if (!m_asked.exchange(false))
                continue;
            bool ok = m_poster.post();
            RunLoop::main().postAndEndExternalWork([answer = m_answer, ok] { answer(ok); });
        }
    }

    PlainPoster& m_poster; // used on this thread only
    CURLM* m_multi;
    std::function<void(bool)> m_answer; // set before m_asked is, read after it was
    std::atomic<bool> m_asked { false };
    std::atomic<bool> m_stopping { false };
    std::thread m_thread;
};

}

int main(int argc, char** argv)
{
    int n = argc > 1 ? std::atoi(argv[1]) : 2000;
    if (n <= 0)
        n = 2000;

    BenchHome home("tallowick-standin-bench");
    if (home.root().empty())
        return 1;
    auto& env = AppEnvironment::shared();
    RunLoop::main().useRealClock();
    curl_global_init(CURL_GLOBAL_DEFAULT);

    int status = 0;
    {
        standin::ServerOptions options;
        options.port = 0;
        options.dataDir = home.root() + "/standin";
        options.logRequests = false;
        // Only refusals and faults are logged, and none is expected.
        options.log = [](const std::string& line) { std::fprintf(stderr, "stand-in: %s\n", line.c_str()); };
        standin::StandinServer server(options);
        if (!server.start()) {
            std::fprintf(stderr, "the stand-in could not start\n");
            status = 1;
        } else {
            std::string base = server.baseAddress() + "/app188/";
            env.setServerBaseURL(base);
            std::string body = signedBody();
            PlainPoster plain(base + action + ".kvel", body);
            PlainPoster threadPoster(base + action + ".kvel", body);
            HandedOverPoster handedOver(threadPoster);

            // Warm every path: the identifier is made, connections opened, caches filled.
            timeAppRequests(50);
            plain.time(50);
            handedOver.time(50);

            // Interleaved rounds, so that a busy machine slows both alike; the best round
            // shows what each path costs undisturbed, the median what it costs as a rule.
            // A round is short, so that a burst of other work spoils few of them.
            const int rounds = 10;
            const int each = std::max(1, n / rounds);
            std::vector<double> app, reused, handed;
            for (int r = 0; r < rounds; ++r) {
                app.push_back(timeAppRequests(each));
                reused.push_back(plain.time(each));
                handed.push_back(handedOver.time(each));
            }
            for (auto* times : { &app, &reused, &handed })
                std::sort(times->begin(), times->end());
            auto best = [](const std::vector<double>& times) { return times.front(); };
            auto median = [](const std::vector<double>& times) {
                std::size_t half = times.size() / 2;
                return times.size() % 2 ? times[half] : (times[half - 1] + times[half]) / 2;
            };
            auto us = [&](double seconds) { return seconds / each * 1e6; };
            std::printf("%s against the stand-in: %d requests per round, one after another, %d rounds\n", action, each, rounds);
            std::printf("                                 best         ratio   median       ratio\n");
            std::printf("BaseRequest (app's path):       %9.1f us            %9.1f us\n", us(best(app)), us(median(app)));
            std::printf("plain libcurl POST, one handle: %9.1f us  %5.2fx    %9.1f us  %5.2fx\n", us(best(reused)), best(app) / best(reused),
                us(median(reused)), median(app) / median(reused));
            std::printf("plain POST, handed over:        %9.1f us  %5.2fx    %9.1f us  %5.2fx\n", us(best(handed)), best(app) / best(handed),
                us(median(handed)), median(app) / median(handed));
            std::printf("target: the app at most %.2fx the plain POST (best rounds): %s\n", target, best(app) / best(reused) <= target ? "met" : "missed");
            // The HTTP thread ends before the stand-in and the process's statics go.
            HttpTransport::shared().close();
        }
    }
    return status;
}
