#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

namespace testing_support {

// Holds a page parse on the run's thread until the test lets it go or the run is asked
// to end (cancelled, or every run ended): the first run that takes a block of at least
// blockSize bytes, before gumbo has that block, or the first run asked for, before it
// begins. While held, the run is work the main loop does not wait for. Then it tells how
// many steps the held run had taken when it ended: a run that ends at the gate took none
// past it.
//
// Each wait fails the test after waitLimit, so that a run that is never held, never
// goes on or never ends fails the test instead of hanging it.
//
// Watches the runs that start while it lives; going, it lets a held run go.
class ParseGate {
public:
    static constexpr std::chrono::seconds waitLimit { 30 };
    struct BeforeTheRun { };

    explicit ParseGate(std::size_t blockSize);
    explicit ParseGate(BeforeTheRun);
    ~ParseGate();
    ParseGate(const ParseGate&) = delete;
    ParseGate& operator=(const ParseGate&) = delete;

    // Until a run is held; the step it is held at (0 before the run).
    std::size_t waitUntilHeld();
    // The same, or until a run has ended without being held (one past its budget before
    // it came to the gate): then nothing.
    std::optional<std::size_t> waitUntilHeldOrEnded();
    // Until the held run is past its deadline (its budget's time, from its start).
    void waitUntilHeldRunIsPastItsDeadline();
    void release();
    // After release, until the held run is back in the parser.
    void waitUntilGoneOn();
    // Until the held run has ended; the steps it had taken then.
    std::size_t stepsAtEnd();
    // Whether the held run has ended, without waiting.
    bool hasEnded() const;

    // A page whose text gumbo reads slowly and without allocating: each letter after a
    // formatting element that lies `depth` elements deep walks the open elements, and the
    // text's buffer only doubles as it fills. The text is twice what fills a buffer of
    // `block` bytes, so a gate at that block holds the run with half the text to go
    // before its next allocation.
    static std::string pageWithSlowText(std::size_t depth, std::size_t block);

private:
    class Watch;
    std::shared_ptr<Watch> m_watch;
};

}
