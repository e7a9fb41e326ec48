#pragma once

#include <atomic>
#include <chrono>
#include <csetjmp>
#include <csignal>
#include <cstddef>
#include <cstdint>
#include <gumbo.h>
#include <limits>
#include <memory>
#include <pthread.h>
#include <string_view>

namespace platform {

// The memory of the HTML parser's (gumbo's) runs, handed out through its allocator
// options and let go in one sweep when the arena goes. gumbo's own release of its output
// calls itself once per level of the page's tree, so a deep enough page would exhaust
// the stack; with the arena that release is never needed.
//
// A run has a budget. Every tag gumbo reads allocates, so the allocator sees the run
// going; once the run holds more than its bytes or has allocated more than its steps,
// the allocator ends it at once by jumping back into parse(), and the arena's sweep frees
// what it had (as libpng ends a run). Only gumbo's C frames lie between the two, so
// nothing is left half destroyed.
//
// Time and cancelling cannot wait for an allocation: within a run of text gumbo
// allocates only as its buffer doubles, and some pages make each letter cost a walk
// over thousands of open elements. So the run's deadline is a timer of its thread, and
// Cancel::cancel() and endAllRuns() signal the thread too; the signal's handler jumps
// back into parse() when the thread is in gumbo's own code, which takes no lock and
// holds nothing outside the arena, and otherwise leaves word for the allocator, which
// ends the run as it hands back to gumbo. A run therefore ends within moments of its
// deadline or its cancelling, wherever gumbo is.
//
// Nothing else may lie on the stack that the jump leaves: gumbo is linked into each
// program and every program is bound at its start (the build checks both), so no call
// of gumbo's is ever half way through the dynamic loader; and the thread holds back the
// process's other asynchronous signals for the length of a run, so no other handler
// runs beneath it. They are delivered as the run ends.
class GumboArena {
public:
    // Ends the parse it is handed to, from any thread. Made where the parse is asked for:
    // endAllRuns() ends the parses whose cancel was made before it, begun or not, so that
    // a parse handed to another thread and not yet begun ends as it begins.
    class Cancel {
    public:
        Cancel();
        Cancel(const Cancel&) = delete;
        Cancel& operator=(const Cancel&) = delete;
        // Ends the runs that hold this cancel, wherever they are, and those that begin
        // later.
        void cancel();

    private:
        friend class GumboArena;
        std::atomic<bool> m_cancelled { false };
        std::uint64_t m_era;
    };

    struct Budget {
        std::size_t bytes { std::numeric_limits<std::size_t>::max() };
        std::size_t steps { std::numeric_limits<std::size_t>::max() }; // allocations
        std::chrono::steady_clock::duration time { std::chrono::steady_clock::duration::max() };
        // Fired only through its cancel(), which reaches a run between allocations too.
        const Cancel* cancel { nullptr };
    };

    GumboArena() = default;
    explicit GumboArena(Budget budget);
    ~GumboArena();
    GumboArena(const GumboArena&) = delete;
    GumboArena& operator=(const GumboArena&) = delete;

    // Parses the page within the budget; nothing when the budget ran out, the run was
    // cancelled or every run was ended. Each call is a run of its own, with the whole
    // budget of time and steps; the output lives as long as the arena, and the bytes of
    // every output it holds count against each run.
    GumboOutput* parse(std::string_view html);
    // The bytes the arena holds now, its blocks' bookkeeping included.
    std::size_t bytesInUse() const { return m_bytesInUse; }
    std::size_t peakBytes() const { return m_peakBytes; }
    // The allocations the last run asked for, the one it was ended at included.
    std::size_t steps() const { return m_steps; }
    // When the last run is past its time.
    std::chrono::steady_clock::time_point deadline() const { return m_deadline; }
    // Whether the run's work should stop: cancelled, past its time, or ended with every
    // other run. For the work that follows gumbo's run on its output.
    bool shouldEnd() const;

    // Ends every run under way now (the app is quitting), and every run whose cancel was
    // made before now; runs asked for later go on.
    static void endAllRuns();

    // Test hook: sees every run that starts while it is set, so that a test can hold a
    // run at a step and read what it did.
    class Watch {
    public:
        virtual ~Watch() = default;
        // On the run's thread, as parse() is called, before the run begins.
        virtual void runAsked(const GumboArena&) { }
        // On the run's thread, before gumbo has the block.
        virtual void stepTaken(const GumboArena&, std::size_t step, std::size_t size) = 0;
        // On the thread of cancel() or endAllRuns(), once the run has been signalled.
        virtual void endAsked(const GumboArena&) { }
        // On the thread of endAllRuns(), after it: a run asked for before it ends as it
        // begins.
        virtual void allRunsEnded() { }
        // On the run's thread, as gumbo's run is over (its steps are final).
        virtual void runEnded(const GumboArena&) { }
    };
    static void setWatch(std::shared_ptr<Watch>);

private:
    // Each block is preceded by its link in the arena's list; 32 bytes keep the block
    // aligned as malloc aligns.
    struct alignas(16) Link {
        Link* previous;
        Link* next;
        std::size_t size;
    };
    class Run;

    // gumbo's own options but for its memory, which is this arena's. Its list of parse
    // errors stays as gumbo keeps it by default: capped, its tokenizer folds a duplicated
    // attribute without a value into the next attribute's name. Only parse() hands the
    // options to gumbo, so that every run has a way back.
    GumboOptions parserOptions();
    GumboOutput* runParser(const GumboOptions&, std::string_view html);
    static void* allocate(void* arena, std::size_t size);
    static void deallocate(void* arena, void* block);
    static void interrupted(int signal);
    // Signals the run's thread and tells the watch (the list of runs locked).
    void interrupt();
    bool endedFromOutside() const;
    bool pastDeadline() const;
    // Around each call from gumbo into the arena: the signal's handler may jump only
    // while the thread is in gumbo's own code.
    void leaveParser();
    void enterParser();
    [[noreturn]] void stop();
    bool overBudget(std::size_t size);

    Link m_blocks { &m_blocks, &m_blocks, 0 };
    Budget m_budget;
    std::size_t m_bytesInUse { 0 };
    std::size_t m_peakBytes { 0 };
    std::size_t m_steps { 0 };
    std::chrono::steady_clock::time_point m_deadline { std::chrono::steady_clock::time_point::max() };
    std::uint64_t m_era { 0 };
    std::shared_ptr<Watch> m_watch;
    pthread_t m_thread {};
    volatile std::sig_atomic_t m_inParser { 0 };
    volatile std::sig_atomic_t m_stopAsked { 0 };
    sigjmp_buf m_exit;
};

}
