#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <deque>

namespace platform {

using Duration = std::chrono::microseconds;
using Task = std::function<void()>;
using TimerId = std::uint64_t;

inline Duration seconds(double s) { return Duration(static_cast<std::int64_t>(s * 1'000'000.0 + (s >= 0 ? 0.5 : -0.5))); }

// The main thread's run loop. Everything the app does runs here: posted tasks, delayed
// calls, repeating timers, and results handed over from other threads. Time comes from
// either the real steady clock or a manual clock that only tests move.
class RunLoop {
public:
    static RunLoop& main();

    // Queues a task; it never runs before the caller returns. Safe from any thread.
    void post(Task task);
    // Runs the task once the delay has passed on this loop's clock. Safe from any thread.
    TimerId postDelayed(Duration delay, Task task);
    // Runs the task every interval until cancelled; the first run is one interval away.
    TimerId scheduleRepeating(Duration interval, Task task);
    void cancel(TimerId id);

    // Monotonic time since the loop was made (the clock's reading).
    Duration now() const;
    // Wall-clock time: the real one, or, under a manual clock, the manual start plus
    // the time advanced since.
    std::chrono::system_clock::time_point wallNow() const;

    // Work running on another thread that will hand its result back (an HTTP request,
    // a background timer's tick). While any is outstanding, runUntilIdle waits for it.
    void beginExternalWork();
    void endExternalWork();
    // Posts the result of outside work and ends that work in one step: the main thread
    // is woken once, and never sees the result queued while the work still counts.
    void postAndEndExternalWork(Task task);
    // Outside work that a test holds back on purpose: a request its loopback server keeps
    // unanswered until the test lets it go. runUntilIdle does not wait for held work, so
    // a test can act while a reply is known not to have come; once let go, the work is
    // waited for again. Safe from any thread.
    void holdExternalWork();
    void letGoExternalWork();

    // --- Manual clock (tests) ---
    void useManualClock(std::chrono::system_clock::time_point wallStart);
    void useRealClock();
    bool isManualClock() const { return m_manual; }
    // Moves the manual clock forward, firing every timer due on the way at its own
    // instant, and running what each posts before moving on.
    void advance(Duration by);
    // Runs posted tasks (and waits for outstanding external work that is not held) until
    // nothing is left to do at the current instant. Returns the number of tasks run.
    int runUntilIdle();
    // Runs the loop (real waiting for other threads, no clock movement under the manual
    // clock) until the condition holds or the real-time limit passes.
    bool runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = std::chrono::seconds(20));
    // Drops every queued task and timer (a test's teardown) and forgets a quit.
    void reset();
    // The end of a run: drops every queued task and timer without running it, and waits
    // (at most the limit) for the outside work still under way to end, dropping what it
    // hands back, so that no late reply reaches screens about to be torn down. False
    // when some outside work did not end in time.
    bool discardPending(std::chrono::milliseconds limit = std::chrono::seconds(10));

    // --- Real clock (the desktop host) ---
    // Runs what is ready now; answers how long until the next timer is due (or -1 when
    // none is scheduled).
    Duration runOnce();
    // Blocks until a task is posted or the given time passes.
    void waitForWork(Duration atMost);
    // Called from any thread whenever a task is posted, so a host waiting elsewhere
    // (an SDL event wait) can wake the loop.
    void setWakeupHandler(std::function<void()> handler);
    void run();
    // Ends run(); from then on runUntilIdle, advance and runUntil return at once,
    // without waiting for outside work, until reset() or the next run(). Safe from any
    // thread: it is how a stop request reaches a host that plays the loop itself.
    void quit();
    bool isQuitting() const;

private:
    RunLoop();
    struct Timer {
        Duration due;
        Duration interval; // zero: fires once
        Task task;
    };
    bool runReadyTasks();           // posted tasks only
    bool fireOneDueTimer(Duration at);
    Duration realNow() const;
    // Outside work is under way that is not held back (m_mutex held).
    bool awaitingExternalWork() const;

    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Task> m_tasks;
    std::multimap<std::pair<Duration, TimerId>, TimerId> m_order; // (due, id) -> id
    std::map<TimerId, Timer> m_timers;
    TimerId m_nextId { 1 };
    int m_externalWork { 0 };
    int m_heldWork { 0 };
    bool m_manual { false };
    bool m_quit { false };
    Duration m_manualNow { 0 };
    std::chrono::system_clock::time_point m_manualWallStart;
    std::chrono::steady_clock::time_point m_realStart;
    std::function<void()> m_wakeup;
};

// A queue of work off the main thread. Each task runs on a thread of its own and is
// counted as external work of the main loop until it finishes and is destroyed, so
// that once none is counted, no task touches anything.
class BackgroundQueue {
public:
    static void dispatch(Task task);
};

// Convenience: run on the main loop from any thread.
inline void dispatchMain(Task task) { RunLoop::main().post(std::move(task)); }
inline TimerId dispatchAfter(double secondsDelay, Task task) { return RunLoop::main().postDelayed(seconds(secondsDelay), std::move(task)); }

}
