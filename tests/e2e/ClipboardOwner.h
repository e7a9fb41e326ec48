#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <optional>
#include <string>

typedef struct _XDisplay Display;

// Another program on the test's X server that has copied a text: it owns CLIPBOARD and
// answers a request for it only when and as the test says (at once, late, refused, in
// parts, never), so that a test holds an answer back without sleeping. It answers from
// the test's own thread: while the test does something else, requests wait.
class ClipboardOwner {
public:
    explicit ClipboardOwner(const std::string& displayName);
    ~ClipboardOwner();
    ClipboardOwner(const ClipboardOwner&) = delete;
    ClipboardOwner& operator=(const ClipboardOwner&) = delete;

    // Connected and owning the clipboard; problem() says why not.
    bool isReady() const { return m_ready; }
    const std::string& problem() const { return m_problem; }

    // A request for the clipboard's text, as the requestor sent it.
    struct Request {
        unsigned long requestor { 0 };
        unsigned long target { 0 };
        unsigned long property { 0 };
        unsigned long time { 0 };
        std::string targetName;
    };
    // The next request that came, once it has (nothing at the limit).
    std::optional<Request> waitForRequest(std::chrono::milliseconds limit);
    // Puts the bytes on the requestor's property as `type` ("UTF8_STRING", "STRING") and
    // tells it so.
    void answer(const Request&, const std::string& bytes, const std::string& type);
    // Tells the requestor that there is no text of the kind it asked for.
    void refuse(const Request&);
    // Sends the bytes in parts of `part` bytes (INCR), each once the requestor has taken
    // the one before, and the empty part that ends them. False when the requestor stopped
    // taking them within the limit.
    bool answerInParts(const Request&, const std::string& bytes, const std::string& type, std::size_t part,
        std::chrono::milliseconds limit);
    // Whether the clipboard is still this owner's: the server says so, and nobody took it
    // in between (no SelectionClear came).
    bool stillOwns();

private:
    // Reads what the server sent until `done` holds or the limit passes.
    template<typename Done>
    bool pump(Done done, std::chrono::milliseconds limit);
    void take(const void* event);
    void notify(const Request&, unsigned long property);

    Display* m_display { nullptr };
    unsigned long m_window { 0 };
    unsigned long m_clipboard { 0 };
    bool m_ready { false };
    bool m_lost { false };
    std::string m_problem;
    std::deque<Request> m_requests;
    // Deletions of a requestor's property, each the sign that a part was taken.
    std::size_t m_deletions { 0 };
    unsigned long m_watchedWindow { 0 };
    unsigned long m_watchedProperty { 0 };
};
