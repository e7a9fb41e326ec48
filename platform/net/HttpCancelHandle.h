#pragma once

#include <atomic>
#include <memory>

namespace platform {

class HttpTransport;

// Ends one transfer of the transport before it is done: its connection is closed at
// once, and the transfer still finishes, as Cancelled, so that its caller can account
// for it. A handle made empty, or kept after its transfer finished, cancels nothing.
// Safe from any thread, and as often as wanted.
class HttpCancelHandle {
public:
    HttpCancelHandle() = default;
    void cancel();

private:
    friend class HttpTransport;
    HttpCancelHandle(HttpTransport& transport, std::shared_ptr<std::atomic<bool>> asked)
        : m_transport(&transport)
        , m_asked(std::move(asked))
    {
    }

    HttpTransport* m_transport { nullptr };
    std::shared_ptr<std::atomic<bool>> m_asked;
};

}
