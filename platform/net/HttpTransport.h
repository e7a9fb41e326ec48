#pragma once

#include "platform/net/HttpCancelHandle.h"

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform {

// What came back for one transfer, before any judging of it.
struct HttpTransfer {
    // Cancelled: the transport closed before the transfer ended.
    enum class Outcome { Completed, TimedOut, InvalidURL, TooLarge, Failed, Cancelled };

    // Filled by the caller.
    std::string url;
    std::string body;
    std::vector<std::string> headers; // "Name: value"
    std::chrono::milliseconds timeout { 60'000 };
    std::size_t maxReplyBytes { 0 }; // 0: no limit
    // A plain GET instead of the form POST (web pages).
    bool get { false };
    // Off: a redirect ends the transfer with its target in redirectURL, so that the
    // caller can judge each hop (a web view's load decision).
    bool followRedirects { true };

    // Filled by the transport.
    Outcome outcome { Outcome::Failed };
    long status { 0 };
    std::string contentType;
    std::string reply;
    std::string errorText;
    std::string redirectURL; // absolute; only when redirects are not followed
    // The proxy the environment names for the transfer, for logs
    // (ProxyRoute::description); empty when it goes straight.
    std::string proxy;
};

// The process's one connection to the network: a thread that drives every transfer
// through one curl multi handle, so any number run at once on a single thread and share
// connections. Cookies that servers set are kept in a shared jar for the life of the
// process and sent back, as the platform's URL loading does.
//
// The host owns the thread's end: it closes the transport once its run loop has ended
// and before anything is torn down, so that no transfer outlives the run and the
// process's static destructors never race the thread.
class HttpTransport {
public:
    using Finished = std::function<void(std::unique_ptr<HttpTransfer>)>;
    static HttpTransport& shared();

    // Runs the transfer; `finished` is called once, on the transport thread. While the
    // transport is closed the transfer is cancelled at once, on the caller's thread.
    // The handle ends the transfer early.
    HttpCancelHandle start(std::unique_ptr<HttpTransfer> transfer, Finished finished);

    // Cancels every transfer under way or waiting (each still finishes, as Cancelled,
    // so that its caller can account for it), ends the thread and cancels whatever
    // starts later, until open(). Returns once the thread has ended; not to be called
    // from a `finished`.
    void close();
    // Takes transfers again (the state at start); the thread starts with the first.
    void open();

private:
    friend class HttpCancelHandle;
    HttpTransport();
    struct State;
    void loop();
    // A handle asked for its transfer's end: the thread looks at its transfers.
    void cancelAsked();
    State* m_state;
};

}
