#include "platform/net/HttpTransport.h"

#include <algorithm>
#include <array>
#include <curl/curl.h>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace platform {

namespace {

struct Running {
    std::unique_ptr<HttpTransfer> transfer;
    std::function<void(std::unique_ptr<HttpTransfer>)> finished;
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

// Hands a transfer that never ran, or was taken off the multi handle, to its caller.
void cancel(std::unique_ptr<Running> running)
{
    running->transfer->outcome = HttpTransfer::Outcome::Cancelled;
    running->transfer->errorText = "cancelled: the network was closed";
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
    std::thread thread;
    bool closed { false };
    bool stopping { false };
    // Transport thread only.
    std::vector<CURL*> idle; // finished handles kept for the next transfers
    std::vector<Running*> active; // on the multi handle, each owned through its easy handle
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

void HttpTransport::start(std::unique_ptr<HttpTransfer> transfer, Finished finished)
{
    auto running = std::make_unique<Running>();
    running->transfer = std::move(transfer);
    running->finished = std::move(finished);
    {
        std::lock_guard lock(m_state->mutex);
        if (!m_state->closed) {
            m_state->pending.push_back(std::move(running));
            if (!m_state->thread.joinable())
                m_state->thread = std::thread([this] { loop(); });
        }
    }
    if (running) {
        cancel(std::move(running));
        return;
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
    CURLM* multi = m_state->multi;
    for (;;) {
        std::deque<std::unique_ptr<Running>> arrived;
        bool stopping = false;
        {
            std::lock_guard lock(m_state->mutex);
            arrived.swap(m_state->pending);
            stopping = m_state->stopping;
        }
        if (stopping) {
            // Nothing can join `pending` any more: the transport was closed in the
            // same step that asked the thread to stop.
            for (Running* running : m_state->active) {
                curl_multi_remove_handle(multi, running->easy);
                m_state->idle.push_back(running->easy);
                cancel(std::unique_ptr<Running>(running));
            }
            m_state->active.clear();
            for (auto& running : arrived)
                cancel(std::move(running));
            return;
        }
        for (auto& owned : arrived) {
            Running* running = owned.release(); // owned by the easy handle until it finishes
            m_state->active.push_back(running);
            HttpTransfer& t = *running->transfer;
            CURL* easy = nullptr;
            if (m_state->idle.empty()) {
                easy = curl_easy_init();
                curl_easy_setopt(easy, CURLOPT_COOKIEFILE, ""); // the in-memory cookie engine
            } else {
                easy = m_state->idle.back();
                m_state->idle.pop_back();
            }
            running->easy = easy;
            for (const auto& header : t.headers)
                running->headers = curl_slist_append(running->headers, header.c_str());
            // curl would otherwise wait for a "100 Continue" before sending larger forms.
            running->headers = curl_slist_append(running->headers, "Expect:");
            curl_easy_setopt(easy, CURLOPT_URL, t.url.c_str());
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
            curl_easy_setopt(easy, CURLOPT_SHARE, m_state->share);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, collect);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, running);
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, running->errorBuffer);
            curl_easy_setopt(easy, CURLOPT_PRIVATE, running);
            curl_multi_add_handle(multi, easy);
        }

        int stillRunning = 0;
        curl_multi_perform(multi, &stillRunning);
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
                t.errorText = running->errorBuffer[0] ? running->errorBuffer : curl_easy_strerror(code);
            curl_multi_remove_handle(multi, easy);
            std::erase(m_state->active, running);
            // Handles are kept for later transfers, which set every option again.
            m_state->idle.push_back(easy);
            curl_slist_free_all(running->headers);
            std::unique_ptr<Running> done(running);
            done->finished(std::move(done->transfer));
        }
        curl_multi_poll(multi, nullptr, 0, 1000, nullptr);
    }
}

}
