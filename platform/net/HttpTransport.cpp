#include "platform/net/HttpTransport.h"

#include "platform/net/ProxyRoute.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <curl/curl.h>
#include <deque>
#include <mutex>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace platform {

namespace {

struct Running {
    std::unique_ptr<HttpTransfer> transfer;
    std::function<void(std::unique_ptr<HttpTransfer>)> finished;
    std::shared_ptr<std::atomic<bool>> cancelAsked { std::make_shared<std::atomic<bool>>(false) };
    CURL* easy { nullptr };
    curl_slist* headers { nullptr };
    bool tooLarge { false };
    char errorBuffer[CURL_ERROR_SIZE] {};
};

std::size_t collect(char* data, std::size_t size, std::size_t count, void* context)
{
    auto* running = static_cast<Running*>(context);
    std::size_t bytes = size * count;
    auto& reply = running->transfer->reply;
    std::size_t limit = running->transfer->maxReplyBytes;
    if (limit && reply.size() + bytes > limit) {
        running->tooLarge = true;
        return 0; // stops the transfer
    }
    reply.append(data, bytes);
    return bytes;
}

// How long the thread stays awake for the next transfer once the last one has been
// handed back. Requests tend to follow one another: a reply's handler sends the next
// one, a screen loads its parts in turn. Put to sleep in poll(), the thread has to be
// woken by the kernel for each of them, which costs tens of microseconds on a virtual
// machine; a short watch instead picks the next transfer up as soon as it is queued.
// Kept short, so that an idle app never burns more than this much CPU per reply.
constexpr std::chrono::microseconds watchForNextTransfer { 50 };

void relax()
{
#if defined(__x86_64__) || defined(__i386__)
    __builtin_ia32_pause();
#elif defined(__aarch64__)
    asm volatile("yield");
#endif
}

// libcurl's own words for a failure, with what they leave out: the system's reason for a
// connection that could not be made, and the cap a reply ran into. Some of them quote the
// proxy as the environment gave it, its password too, which never goes into a log.
std::string errorText(CURL* easy, CURLcode code, const Running& running)
{
    if (running.tooLarge)
        return "the reply is larger than " + std::to_string(running.transfer->maxReplyBytes) + " bytes";
    std::string text = running.errorBuffer[0] ? running.errorBuffer : curl_easy_strerror(code);
    long osError = 0;
    if (code == CURLE_COULDNT_CONNECT && curl_easy_getinfo(easy, CURLINFO_OS_ERRNO, &osError) == CURLE_OK && osError) {
        std::string reason = std::generic_category().message(static_cast<int>(osError));
        if (text.find(reason) == std::string::npos)
            text += " (" + reason + ")";
    }
    return ProxyRoute::withoutProxyCredentials(text);
}

const char* const networkClosed = "cancelled: the network was closed";
const char* const callerCancelled = "cancelled by its caller";

// Hands a transfer that never ran, or was taken off the multi handle, to its caller.
void cancel(std::unique_ptr<Running> running, const char* why)
{
    running->transfer->outcome = HttpTransfer::Outcome::Cancelled;
    running->transfer->errorText = why;
    curl_slist_free_all(running->headers);
    running->headers = nullptr;
    running->finished(std::move(running->transfer));
}

}

struct HttpTransport::State {
    CURLM* multi { nullptr };
    CURLSH* share { nullptr };
    std::array<std::mutex, CURL_LOCK_DATA_LAST> shareLocks;
    std::mutex mutex;
    // Under the mutex.
    std::deque<std::unique_ptr<Running>> pending;
    // Set with `pending` or `stopping`, cleared when the thread takes them: something is
    // waiting for the thread. Read without the mutex while the thread watches.
    std::atomic<bool> news { false };
    std::thread thread;
    bool closed { false };
    bool stopping { false };
    bool cancelsAsked { false };
    // Transport thread only.
    std::vector<CURL*> idle; // finished handles kept for the next transfers
    std::vector<Running*> active; // on the multi handle, each owned through its easy handle

    // The transport thread's steps: a transfer that arrived goes onto the multi handle;
    // a finished one is handed to its caller; on close, every transfer is cancelled.
    void startTransfer(std::unique_ptr<Running>);
    // Answers whether a transfer was handed back.
    bool collectFinished();
    // Whether news came within the watch.
    bool watchForNews() const;
    void cancelAll(std::deque<std::unique_ptr<Running>> arrived);
    // Takes the transfers whose handles asked for their end off the multi handle.
    void cancelAsked();
};

HttpTransport& HttpTransport::shared()
{
    // Never destroyed, so that a transfer finishing late never meets a destroyed
    // transport; the thread itself ends in close().
    static HttpTransport* transport = new HttpTransport;
    return *transport;
}

HttpTransport::HttpTransport()
    : m_state(new State)
{
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_state->multi = curl_multi_init();
    m_state->share = curl_share_init();
    curl_share_setopt(m_state->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_COOKIE);
    curl_share_setopt(m_state->share, CURLSHOPT_SHARE, CURL_LOCK_DATA_DNS);
    // Only the transport thread uses the share today; the locks keep it sound should a
    // second user of it appear.
    curl_share_setopt(m_state->share, CURLSHOPT_USERDATA, m_state);
    curl_share_setopt(m_state->share, CURLSHOPT_LOCKFUNC, +[](CURL*, curl_lock_data data, curl_lock_access, void* user) {
        static_cast<State*>(user)->shareLocks[static_cast<std::size_t>(data)].lock();
    });
    curl_share_setopt(m_state->share, CURLSHOPT_UNLOCKFUNC, +[](CURL*, curl_lock_data data, void* user) {
        static_cast<State*>(user)->shareLocks[static_cast<std::size_t>(data)].unlock();
    });
}

HttpCancelHandle HttpTransport::start(std::unique_ptr<HttpTransfer> transfer, Finished finished)
{
    auto running = std::make_unique<Running>();
    running->transfer = std::move(transfer);
    running->finished = std::move(finished);
    HttpCancelHandle handle(*this, running->cancelAsked);
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->closed) {
            m_state->pending.push_back(std::move(running));
            m_state->news = true;
            if (!m_state->thread.joinable())
                m_state->thread = std::thread([this] { loop(); });
        }
    }
    if (running) {
        cancel(std::move(running), networkClosed);
        return handle;
    }
    curl_multi_wakeup(m_state->multi);
    return handle;
}

void HttpTransport::cancelAsked()
{
    {
        std::lock_guard lock(m_state->mutex);
        m_state->cancelsAsked = true;
        m_state->news = true;
    }
    curl_multi_wakeup(m_state->multi);
}

void HttpTransport::close()
{
    std::thread thread;
    {
        std::lock_guard lock(m_state->mutex);
        m_state->closed = true;
        m_state->stopping = true;
        m_state->news = true;
        thread = std::move(m_state->thread);
    }
    if (thread.joinable()) {
        curl_multi_wakeup(m_state->multi);
        thread.join();
    }
    std::lock_guard lock(m_state->mutex);
    m_state->stopping = false;
}

void HttpTransport::open()
{
    std::lock_guard lock(m_state->mutex);
    m_state->closed = false;
}

void HttpTransport::loop()
{
    for (;;) {
        std::deque<std::unique_ptr<Running>> arrived;
        bool stopping = false;
        bool cancelsAsked = false;
        {
            std::lock_guard lock(m_state->mutex);
            arrived.swap(m_state->pending);
            stopping = m_state->stopping;
            cancelsAsked = std::exchange(m_state->cancelsAsked, false);
            m_state->news = false;
        }
        if (stopping) {
            m_state->cancelAll(std::move(arrived));
            return;
        }
        if (cancelsAsked)
            m_state->cancelAsked();
        for (auto& running : arrived)
            m_state->startTransfer(std::move(running));
        int stillRunning = 0;
        curl_multi_perform(m_state->multi, &stillRunning);
        bool handedBack = m_state->collectFinished();
        // With transfers still under way the thread waits for their sockets as well, so
        // it only watches when nothing else needs it.
        if (handedBack && m_state->active.empty() && m_state->watchForNews())
            continue; // the wake-up that came with the news is read by a later poll
        curl_multi_poll(m_state->multi, nullptr, 0, 1000, nullptr);
    }
}

void HttpTransport::State::cancelAll(std::deque<std::unique_ptr<Running>> arrived)
{
    // Nothing can join `pending` any more: the transport was closed in the same step that
    // asked the thread to stop.
    for (Running* running : active) {
        curl_multi_remove_handle(multi, running->easy);
        idle.push_back(running->easy);
        cancel(std::unique_ptr<Running>(running), networkClosed);
    }
    active.clear();
    for (auto& running : arrived)
        cancel(std::move(running), networkClosed);
}

void HttpTransport::State::cancelAsked()
{
    std::vector<Running*> ended;
    std::erase_if(active, [&](Running* running) {
        if (!running->cancelAsked->load())
            return false;
        ended.push_back(running);
        return true;
    });
    // Taken off before it is done, the connection is closed rather than kept for reuse:
    // the server sees the transfer end at once.
    for (Running* running : ended) {
        curl_multi_remove_handle(multi, running->easy);
        idle.push_back(running->easy);
        cancel(std::unique_ptr<Running>(running), callerCancelled);
    }
}

void HttpTransport::State::startTransfer(std::unique_ptr<Running> owned)
{
    if (owned->cancelAsked->load()) {
        cancel(std::move(owned), callerCancelled);
        return;
    }
    Running* running = owned.release(); // owned by the easy handle until it finishes
    active.push_back(running);
    HttpTransfer& t = *running->transfer;
    CURL* easy = nullptr;
    if (idle.empty()) {
        easy = curl_easy_init();
        curl_easy_setopt(easy, CURLOPT_COOKIEFILE, ""); // the in-memory cookie engine
    } else {
        easy = idle.back();
        idle.pop_back();
    }
    running->easy = easy;
    for (const auto& header : t.headers)
        running->headers = curl_slist_append(running->headers, header.c_str());
    // curl would otherwise wait for a "100 Continue" before sending larger forms.
    running->headers = curl_slist_append(running->headers, "Expect:");
    curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
    // A host of this machine goes straight, whatever the environment names, and so do
    // its redirects. Any other goes as the environment says, except a redirect of it to
    // this machine. Every option is set, as a handle may be kept from another transfer.
    ProxyRoute route = ProxyRoute::forURL(t.url);
    curl_easy_setopt(easy, CURLOPT_PROXY, route.loopback() ? "" : nullptr);
    curl_easy_setopt(easy, CURLOPT_NOPROXY, route.loopback() ? nullptr : route.noProxyList().c_str());
    t.proxy = route.description();
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, t.followRedirects ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 10L);
    if (t.get) {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    } else {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t.body.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size()));
    }
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, running->headers);
    curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "gzip, deflate");
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(t.timeout.count()));
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    // The share's cookie jar is the cookie engine: every transfer reads and fills it.
    curl_easy_setopt(easy, CURLOPT_SHARE, share);
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, running);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, running->errorBuffer);
    curl_easy_setopt(easy, CURLOPT_PRIVATE, running);
    curl_multi_add_handle(multi, easy);
}

bool HttpTransport::State::watchForNews() const
{
    auto until = std::chrono::steady_clock::now() + watchForNextTransfer;
    while (!news.load(std::memory_order_acquire)) {
        if (std::chrono::steady_clock::now() >= until)
            return false;
        relax();
    }
    return true;
}

bool HttpTransport::State::collectFinished()
{
    bool handedBack = false;
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE)
            continue;
        CURL* easy = message->easy_handle;
        CURLcode code = message->data.result;
        Running* running = nullptr;
        curl_easy_getinfo(easy, CURLINFO_PRIVATE, &running);
        HttpTransfer& t = *running->transfer;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &t.status);
        const char* contentType = nullptr;
        curl_easy_getinfo(easy, CURLINFO_CONTENT_TYPE, &contentType);
        t.contentType = contentType ? contentType : "";
        if (!t.followRedirects) {
            const char* location = nullptr;
            curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &location);
            t.redirectURL = location ? location : "";
        }
        if (code == CURLE_OK)
            t.outcome = HttpTransfer::Outcome::Completed;
        else if (running->tooLarge)
            t.outcome = HttpTransfer::Outcome::TooLarge;
        else if (code == CURLE_OPERATION_TIMEDOUT)
            t.outcome = HttpTransfer::Outcome::TimedOut;
        else if (code == CURLE_URL_MALFORMAT || code == CURLE_UNSUPPORTED_PROTOCOL)
            t.outcome = HttpTransfer::Outcome::InvalidURL;
        else
            t.outcome = HttpTransfer::Outcome::Failed;
        if (code != CURLE_OK)
            t.errorText = errorText(easy, code, *running);
        curl_multi_remove_handle(multi, easy);
        std::erase(active, running);
        // Handles are kept for later transfers, which set every option again.
        idle.push_back(easy);
        curl_slist_free_all(running->headers);
        std::unique_ptr<Running> done(running);
        done->finished(std::move(done->transfer));
        handedBack = true;
    }
    return handedBack;
}

}
