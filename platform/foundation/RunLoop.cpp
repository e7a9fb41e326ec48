/*
 * Implements the main run loop: a mutex-guarded queue of posted tasks, plus a timer table by id
 * with an index ordered by due time and id. Both are read against either the steady clock measured
 * from construction or a manual clock. Other threads post tasks or end external work, then notify
 * m_changed and the optional wakeup handler. The main thread drains tasks and fires due timers
 * through runUntilIdle, advance and runUntil in tests, or through runOnce, waitForWork and run in
 * a host. Callbacks run with the mutex released, so they may post, schedule or cancel.
 */
#include "platform/foundation/RunLoop.h"

#include "platform/foundation/MainThread.h"

#include <thread>
#include <vector>

namespace platform {

RunLoop& RunLoop::main()
{
    static RunLoop* loop = new RunLoop; // never destroyed: pool threads may post late
    return *loop;
}

RunLoop::RunLoop()
    : m_realStart(std::chrono::steady_clock::now())
{
}

Duration RunLoop::realNow() const
{
    return std::chrono::duration_cast<Duration>(std::chrono::steady_clock::now() - m_realStart);
}

Duration RunLoop::now() const
{
    std::lock_guard lock(m_mutex);
    return m_manual ? m_manualNow : realNow();
}

std::chrono::system_clock::time_point RunLoop::wallNow() const
{
    std::lock_guard lock(m_mutex);
    if (!m_manual)
        return std::chrono::system_clock::now();
    // Under the manual clock, wall time is the start given to useManualClock plus the manual
    // offset. For example, advance(seconds(1.5)) yields start + 1500000 µs.
    return m_manualWallStart + std::chrono::duration_cast<std::chrono::system_clock::duration>(m_manualNow);
}

void RunLoop::post(Task task)
{
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        // The wakeup handler is copied under the lock and called outside it, so a handler that
        // posts cannot deadlock on m_mutex.
        wake = m_wakeup;
    }
    m_changed.notify_all();
    if (wake)
        wake();
}

TimerId RunLoop::postDelayed(Duration delay, Task task)
{
    // A negative delay makes the timer due now, but it still waits for the loop to reach it.
    if (delay < Duration(0))
        delay = Duration(0);
    TimerId id;
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        id = m_nextId++;
        Duration due = (m_manual ? m_manualNow : realNow()) + delay;
        m_timers[id] = Timer { due, Duration(0), std::move(task) };
        // Keying by (due, id) orders timers due at the same instant by creation, since ids only
        // increase.
        m_order.emplace(std::make_pair(due, id), id);
        wake = m_wakeup;
    }
    m_changed.notify_all();
    if (wake)
        wake();
    return id;
}

TimerId RunLoop::scheduleRepeating(Duration interval, Task task)
{
    // A zero interval would mark a one-shot timer in fireOneDueTimer, so a repeating timer needs
    // at least one microsecond.
    if (interval <= Duration(0))
        interval = Duration(1);
    TimerId id;
    {
        std::lock_guard lock(m_mutex);
        id = m_nextId++;
        Duration due = (m_manual ? m_manualNow : realNow()) + interval;
        m_timers[id] = Timer { due, interval, std::move(task) };
        m_order.emplace(std::make_pair(due, id), id);
    }
    m_changed.notify_all();
    return id;
}

void RunLoop::cancel(TimerId id)
{
    // The task goes after the lock is let go: what it holds may cancel timers of its own
    // as it goes (a countdown that owns its timer).
    Task dropped;
    std::lock_guard lock(m_mutex);
    auto it = m_timers.find(id);
    // An unknown or already fired one-shot id finds nothing, so a second cancel does nothing.
    if (it == m_timers.end())
        return;
    dropped = std::move(it->second.task);
    // The index entry is found by its exact (due, id) key, which is why Timer keeps its current
    // due time.
    m_order.erase(std::make_pair(it->second.due, id));
    m_timers.erase(it);
}

void RunLoop::beginExternalWork()
{
    std::lock_guard lock(m_mutex);
    ++m_externalWork;
}

void RunLoop::endExternalWork()
{
    {
        std::lock_guard lock(m_mutex);
        --m_externalWork;
    }
    m_changed.notify_all();
}

void RunLoop::postAndEndExternalWork(Task task)
{
    std::function<void()> wake;
    {
        std::lock_guard lock(m_mutex);
        m_tasks.push_back(std::move(task));
        // Queueing the result and dropping the count happen under one lock, so runUntilIdle never
        // sees the work finished while its result is still missing.
        --m_externalWork;
        wake = m_wakeup;
    }
    m_changed.notify_all();
    if (wake)
        wake();
}

void RunLoop::holdExternalWork()
{
    {
        std::lock_guard lock(m_mutex);
        ++m_heldWork;
    }
    m_changed.notify_all();
}

void RunLoop::letGoExternalWork()
{
    std::lock_guard lock(m_mutex);
    --m_heldWork;
}

// Held work is subtracted. With two requests outstanding and one held, runUntilIdle still waits
// for the other; with both held, it does not wait.
bool RunLoop::awaitingExternalWork() const { return m_externalWork > m_heldWork; }

void RunLoop::useManualClock(std::chrono::system_clock::time_point wallStart)
{
    std::lock_guard lock(m_mutex);
    m_manual = true;
    // Existing timers keep their due times, which were measured on whichever clock was active when
    // they were scheduled.
    m_manualNow = Duration(0);
    m_manualWallStart = wallStart;
}

void RunLoop::useRealClock()
{
    std::lock_guard lock(m_mutex);
    m_manual = false;
}

bool RunLoop::runReadyTasks()
{
    std::deque<Task> batch;
    {
        std::lock_guard lock(m_mutex);
        // Only tasks queued before the swap run. Any they post wait for the next call.
        batch.swap(m_tasks);
    }
    for (auto& task : batch)
        task();
    return !batch.empty();
}

bool RunLoop::fireOneDueTimer(Duration at)
{
    Task task;
    {
        std::lock_guard lock(m_mutex);
        if (m_order.empty() || m_order.begin()->first.first > at)
            return false;
        TimerId id = m_order.begin()->second;
        m_order.erase(m_order.begin());
        auto it = m_timers.find(id);
        Timer& timer = it->second;
        if (timer.interval > Duration(0)) {
            task = timer.task; // the timer stays scheduled; a copy runs now
            // The next due time counts from the scheduled time, not from now. A timer with
            // interval 100, due at 100 and fired at 350, becomes due at 200 and fires again on the
            // next call.
            timer.due += timer.interval;
            m_order.emplace(std::make_pair(timer.due, id), id);
        } else {
            task = std::move(timer.task);
            m_timers.erase(it);
        }
    }
    task();
    return true;
}

int RunLoop::runUntilIdle()
{
    MainThread::check("RunLoop::runUntilIdle");
    int ran = 0;
    for (;;) {
        std::deque<Task> batch;
        {
            std::unique_lock lock(m_mutex);
            if (m_quit)
                return ran;
            // The loop blocks only when nothing is queued and unheld outside work is pending. It
            // wakes on a post, on that work ending, or on a quit.
            if (m_tasks.empty() && awaitingExternalWork())
                m_changed.wait(lock, [&] { return !m_tasks.empty() || !awaitingExternalWork() || m_quit; });
            if (m_quit)
                return ran;
            batch.swap(m_tasks);
        }
        for (auto& task : batch) {
            task();
            ++ran;
        }
        Duration at;
        {
            std::lock_guard lock(m_mutex);
            at = m_manual ? m_manualNow : realNow();
        }
        // At most one timer fires per pass, and what it posts runs on the next pass before any
        // later timer.
        bool fired = fireOneDueTimer(at);
        if (fired)
            ++ran;
        std::lock_guard lock(m_mutex);
        // The loop is idle when no timer was due, nothing was queued meanwhile and no unheld
        // outside work remains.
        if (!fired && m_tasks.empty() && !awaitingExternalWork())
            return ran;
    }
}

void RunLoop::advance(Duration by)
{
    MainThread::check("RunLoop::advance");
    // For example, with the manual clock at 0 and timers due at 100 and 300, advance(250) runs
    // what is ready at 0, moves to 100 and fires that timer, stops because 300 is past 250, and
    // settles at 250.
    Duration target;
    {
        std::lock_guard lock(m_mutex);
        target = m_manualNow + by;
    }
    runUntilIdle();
    for (;;) {
        {
            std::lock_guard lock(m_mutex);
            if (m_quit)
                return;
            if (m_order.empty() || m_order.begin()->first.first > target)
                break;
            // The clock only moves forward, so a timer already overdue fires without moving it
            // back.
            if (m_order.begin()->first.first > m_manualNow)
                m_manualNow = m_order.begin()->first.first;
        }
        runUntilIdle();
    }
    {
        std::lock_guard lock(m_mutex);
        m_manualNow = target;
    }
    runUntilIdle();
}

bool RunLoop::runUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit)
{
    MainThread::check("RunLoop::runUntil");
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        bool ran = runReadyTasks();
        // Under the manual clock, timers are left alone because only advance moves that time.
        if (!m_manual)
            ran = fireOneDueTimer(realNow()) || ran;
        if (condition())
            return true;
        if (ran)
            continue;
        std::unique_lock lock(m_mutex);
        if (std::chrono::steady_clock::now() >= deadline || m_quit)
            return false;
        // The 10 ms cap rechecks real-clock timers, whose scheduling does not wake this wait.
        m_changed.wait_until(lock, std::min(deadline, std::chrono::steady_clock::now() + std::chrono::milliseconds(10)),
            [&] { return !m_tasks.empty() || m_quit; });
    }
}

void RunLoop::reset()
{
    // Dropped after the lock is let go, as in cancel.
    std::deque<Task> tasks;
    std::map<TimerId, Timer> timers;
    std::lock_guard lock(m_mutex);
    tasks.swap(m_tasks);
    timers.swap(m_timers);
    m_order.clear();
    m_quit = false;
}

bool RunLoop::discardPending(std::chrono::milliseconds limit)
{
    MainThread::check("RunLoop::discardPending");
    auto deadline = std::chrono::steady_clock::now() + limit;
    for (;;) {
        // Dropped after the lock is let go, as in reset(); what they hold may post
        // again, so the loop looks once more.
        std::deque<Task> tasks;
        std::map<TimerId, Timer> timers;
        std::unique_lock lock(m_mutex);
        // With nothing queued but outside work still running, the loop waits until that work
        // posts, ends, or the deadline passes.
        if (m_tasks.empty() && m_timers.empty() && m_externalWork > 0)
            m_changed.wait_until(lock, deadline, [&] { return !m_tasks.empty() || m_externalWork == 0; });
        tasks.swap(m_tasks);
        timers.swap(m_timers);
        m_order.clear();
        // The loop repeats until outside work is over or the deadline is hit, and a pass drops
        // nothing.
        bool done = m_externalWork == 0 || std::chrono::steady_clock::now() >= deadline;
        if (done && tasks.empty() && timers.empty())
            return m_externalWork == 0;
    }
}

Duration RunLoop::runOnce()
{
    MainThread::check("RunLoop::runOnce");
    runReadyTasks();
    // Fires due timers one at a time, draining posted tasks after each.
    while (fireOneDueTimer(now()))
        runReadyTasks();
    std::lock_guard lock(m_mutex);
    if (!m_tasks.empty())
        return Duration(0);
    if (m_order.empty())
        return Duration(-1);
    // For example, a timer due at 5000 with the clock at 4200 answers 800. An overdue timer
    // answers 0.
    Duration wait = m_order.begin()->first.first - (m_manual ? m_manualNow : realNow());
    return wait < Duration(0) ? Duration(0) : wait;
}

void RunLoop::waitForWork(Duration atMost)
{
    std::unique_lock lock(m_mutex);
    if (!m_tasks.empty() || m_quit)
        return;
    // A negative wait, meaning no timer is scheduled, blocks with no time limit.
    if (atMost < Duration(0))
        m_changed.wait(lock, [&] { return !m_tasks.empty() || m_quit; });
    else
        m_changed.wait_for(lock, atMost, [&] { return !m_tasks.empty() || m_quit; });
}

void RunLoop::setWakeupHandler(std::function<void()> handler)
{
    std::lock_guard lock(m_mutex);
    m_wakeup = std::move(handler);
}

void RunLoop::run()
{
    MainThread::check("RunLoop::run");
    {
        std::lock_guard lock(m_mutex);
        // A quit left over from before is forgotten, so run can be called again.
        m_quit = false;
    }
    for (;;) {
        Duration wait = runOnce();
        {
            std::lock_guard lock(m_mutex);
            if (m_quit)
                return;
        }
        waitForWork(wait);
    }
}

void RunLoop::quit()
{
    {
        std::lock_guard lock(m_mutex);
        m_quit = true;
    }
    m_changed.notify_all();
}

bool RunLoop::isQuitting() const
{
    std::lock_guard lock(m_mutex);
    return m_quit;
}

void BackgroundQueue::dispatch(Task task)
{
    // The count rises before the thread starts, so the work is visible from the moment dispatch
    // returns.
    RunLoop::main().beginExternalWork();
    std::thread([task = std::move(task)]() mutable {
        Task run = std::move(task);
        run();
        run = nullptr; // what the task holds goes while it is still counted
        RunLoop::main().endExternalWork();
    }).detach();
}

}
