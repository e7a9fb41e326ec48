/*
 * Lets a test stop one gumbo parse at a chosen point and inspect it from the test's thread. A
 * Watch is installed as GumboArena's watch, and the arena calls it on the run's thread. Its hold()
 * blocks that thread under m_mutex, and the ParseGate methods wait on the same condition variable,
 * each for at most waitLimit. All state is shared through the Watch's public fields under m_mutex.
 * The gate must exist before the run starts, and the usual order is waitUntilHeld, then release,
 * then waitUntilGoneOn or stepsAtEnd.
 */
#include "tests/support/ParseGate.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GumboArena.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <limits>
#include <mutex>
#include <optional>

namespace testing_support {

using platform::GumboArena;

// Its fields are public so that ParseGate's methods can read and wait on them directly, always
// under m_mutex.
class ParseGate::Watch : public GumboArena::Watch {
public:
    explicit Watch(std::optional<std::size_t> blockSize)
        : m_blockSize(blockSize)
    {
    }

    void runAsked(const GumboArena& run) override
    {
        // With no block size (the BeforeTheRun form), the run is held at step 0, as soon as it is
        // asked for.
        if (!m_blockSize)
            hold(run, 0);
    }

    void stepTaken(const GumboArena& run, std::size_t step, std::size_t size) override
    {
        // The first step whose size reaches the block size holds the run. Once one run is held,
        // hold() ignores every later call, because m_held is never cleared.
        if (m_blockSize && size >= *m_blockSize)
            hold(run, step);
    }

    void endAsked(const GumboArena& run) override
    {
        {
            std::lock_guard lock(m_mutex);
            // Only an end request for the held run wakes hold(). End requests for other runs
            // change nothing.
            if (&run != m_held)
                return;
            m_endAsked = true;
        }
        m_changed.notify_all();
    }

    // A run held before it began is in no list that endAllRuns reaches.
    void allRunsEnded() override
    {
        {
            std::lock_guard lock(m_mutex);
            if (m_blockSize || !m_held)
                return;
            m_endAsked = true;
        }
        m_changed.notify_all();
    }

    void runEnded(const GumboArena& run) override
    {
        {
            std::lock_guard lock(m_mutex);
            // An end before any hold is remembered for waitUntilHeldOrEnded. For the held run,
            // only its first end records the step count.
            if (!m_held) {
                m_endedUnheld = true;
            } else if (&run == m_held && !m_ended) {
                m_ended = true;
                m_stepsAtEnd = run.steps();
            } else {
                return;
            }
        }
        m_changed.notify_all();
    }

    // Waits on the test's thread until the condition holds; false, with the test failed,
    // once it has waited the limit. Then the held run is let go, so that a test that
    // joins its thread ends.
    template<typename Condition>
    bool waitFor(std::unique_lock<std::mutex>& lock, const char* what, Condition condition)
    {
        if (m_changed.wait_for(lock, waitLimit, condition))
            return true;
        ADD_FAILURE() << "ParseGate: " << what << " within " << waitLimit.count() << " s";
        // Setting m_released also frees a hold() still blocked on the run's thread, so a failed
        // wait does not leave that thread stuck.
        m_released = true;
        m_changed.notify_all();
        return false;
    }

    std::optional<std::size_t> m_blockSize;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    const GumboArena* m_held { nullptr };
    std::size_t m_heldAt { 0 };
    bool m_released { false };
    bool m_endAsked { false };
    bool m_goneOn { false };
    bool m_ended { false };
    bool m_endedUnheld { false }; // a run ended while none was held
    std::size_t m_stepsAtEnd { 0 };

private:
    // On the run's thread.
    void hold(const GumboArena& run, std::size_t step)
    {
        std::unique_lock lock(m_mutex);
        if (m_held)
            return;
        m_held = &run;
        m_heldAt = step;
        // This pairs with letGoExternalWork below, so the held span is bracketed on the main loop
        // exactly once per hold.
        platform::RunLoop::main().holdExternalWork();
        m_changed.notify_all();
        // The wait gives up m_mutex, so the test's thread can see m_held. It returns on release or
        // on an end request.
        m_changed.wait(lock, [&] { return m_released || m_endAsked; });
        platform::RunLoop::main().letGoExternalWork();
        // This is set only after the main loop's accounting is restored, so waitUntilGoneOn
        // returns with the run counted as normal work again.
        m_goneOn = true;
        m_changed.notify_all();
    }
};

ParseGate::ParseGate(std::size_t blockSize)
    : m_watch(std::make_shared<Watch>(blockSize))
{
    // This replaces the arena's single watch for every run that starts from now on.
    GumboArena::setWatch(m_watch);
}

ParseGate::ParseGate(BeforeTheRun)
    : m_watch(std::make_shared<Watch>(std::nullopt))
{
    GumboArena::setWatch(m_watch);
}

ParseGate::~ParseGate()
{
    GumboArena::setWatch(nullptr);
    // The watch is cleared first, so no new run can be held. Then a run blocked in hold() is let
    // go.
    release();
}

std::size_t ParseGate::waitUntilHeld()
{
    std::unique_lock lock(m_watch->m_mutex);
    m_watch->waitFor(lock, "no parse was held", [&] { return m_watch->m_held != nullptr; });
    // After a timed-out wait nothing was held, and this returns 0.
    return m_watch->m_heldAt;
}

std::optional<std::size_t> ParseGate::waitUntilHeldOrEnded()
{
    std::unique_lock lock(m_watch->m_mutex);
    m_watch->waitFor(lock, "no parse was held or ended", [&] { return m_watch->m_held != nullptr || m_watch->m_endedUnheld; });
    // A timed-out wait also returns nothing.
    if (!m_watch->m_held)
        return std::nullopt;
    return m_watch->m_heldAt;
}

void ParseGate::waitUntilHeldRunIsPastItsDeadline()
{
    std::unique_lock lock(m_watch->m_mutex);
    if (!m_watch->waitFor(lock, "no parse was held", [&] { return m_watch->m_held != nullptr; }))
        return;
    auto deadline = m_watch->m_held->deadline();
    // A deadline further off than waitLimit fails the test instead of being waited for.
    if (deadline > std::chrono::steady_clock::now() + waitLimit) {
        ADD_FAILURE() << "ParseGate: the held parse's deadline is further than " << waitLimit.count() << " s";
        return;
    }
    // The deadline is the run's own, on the clock it reads: once it is past, the run is.
    m_watch->m_changed.wait_until(lock, deadline, [&] { return m_watch->m_ended; });
}

void ParseGate::release()
{
    {
        std::lock_guard lock(m_watch->m_mutex);
        m_watch->m_released = true;
    }
    m_watch->m_changed.notify_all();
}

void ParseGate::waitUntilGoneOn()
{
    std::unique_lock lock(m_watch->m_mutex);
    m_watch->waitFor(lock, "the held parse did not go on", [&] { return m_watch->m_goneOn; });
}

std::size_t ParseGate::stepsAtEnd()
{
    std::unique_lock lock(m_watch->m_mutex);
    if (!m_watch->waitFor(lock, "the held parse did not end", [&] { return m_watch->m_ended; }))
        return std::numeric_limits<std::size_t>::max();
    return m_watch->m_stepsAtEnd;
}

bool ParseGate::hasEnded() const
{
    std::lock_guard lock(m_watch->m_mutex);
    return m_watch->m_ended;
}

std::string ParseGate::pageWithSlowText(std::size_t depth, std::size_t block)
{
    std::string page = "<!DOCTYPE html><html><head><title>慢</title></head><body>";
    for (std::size_t i = 0; i < depth; ++i)
        page += "<div>";
    // The elements are never closed, so the run of 'x' text reaches the end of the page. For
    // example, depth 2 and block 3 give "<div><div><b>xxxxxx" after the head.
    return page + "<b>" + std::string(2 * block, 'x');
}

}
