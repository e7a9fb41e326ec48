#include "platform/ui/GumboArena.h"

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <unistd.h>
#include <vector>

namespace platform {

namespace {

// Reading the clock costs about as much as an allocation; every 256th is often enough
// where the run's timer could not be made.
constexpr std::size_t stepsPerClockReading = 256;
constexpr std::size_t largeBlock = 4096;

// Moved on by endAllRuns: a run that began before it ends.
std::atomic<std::uint64_t> g_era { 0 };

// The runs under way, so that cancel() and endAllRuns() can signal their threads. A run
// leaves the list before its thread goes on to anything else, and the list's lock is
// held while a thread is signalled, so every signal goes to a live thread; one that
// arrives after its run has ended finds no run and does nothing.
struct Runs {
    std::mutex mutex;
    std::vector<GumboArena*> list;
    std::shared_ptr<GumboArena::Watch> watch;
};

Runs& runs()
{
    static Runs runs;
    return runs;
}

// The run on this thread, for the signal's handler. Initial-exec, so that reading it in
// the handler never allocates.
thread_local GumboArena* t_current __attribute__((tls_model("initial-exec"))) = nullptr;

int interruptSignal() { return SIGRTMIN + 3; }

// What a run's thread takes while gumbo runs: the arena's own signal and those that the
// thread's own faults raise, which cannot wait. Every other signal is held back, so that
// no handler runs beneath one that may jump out of gumbo.
sigset_t signalsDuringARun()
{
    sigset_t held;
    sigfillset(&held);
    for (int signal : { SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGTRAP, SIGSYS, SIGABRT })
        sigdelset(&held, signal);
    sigdelset(&held, interruptSignal());
    return held;
}

}

GumboArena::Cancel::Cancel()
    : m_era(g_era.load())
{
}

void GumboArena::Cancel::cancel()
{
    m_cancelled.store(true);
    auto& all = runs();
    std::lock_guard lock(all.mutex);
    for (GumboArena* run : all.list)
        if (run->m_budget.cancel == this)
            run->interrupt();
}

class GumboArena::Run {
public:
    explicit Run(GumboArena& arena)
        : m_arena(arena)
    {
        static std::once_flag installed;
        std::call_once(installed, [] {
            struct sigaction action {};
            action.sa_handler = &GumboArena::interrupted;
            action.sa_flags = SA_RESTART;
            sigemptyset(&action.sa_mask);
            sigaction(interruptSignal(), &action, nullptr);
        });
        static const sigset_t held = signalsDuringARun();
        pthread_sigmask(SIG_SETMASK, &held, &m_callersSignals);
        m_arena.m_thread = pthread_self();
        t_current = &m_arena;
        {
            auto& all = runs();
            std::lock_guard lock(all.mutex);
            all.list.push_back(&m_arena);
        }
        if (m_arena.m_deadline != std::chrono::steady_clock::time_point::max())
            armTimer();
    }

    ~Run()
    {
        if (m_hasTimer)
            timer_delete(m_timer);
        {
            auto& all = runs();
            std::lock_guard lock(all.mutex);
            std::erase(all.list, &m_arena);
        }
        t_current = nullptr;
        if (auto watch = std::move(m_arena.m_watch))
            watch->runEnded(m_arena);
        // What was held back is delivered now, on the way out of the run.
        pthread_sigmask(SIG_SETMASK, &m_callersSignals, nullptr);
    }

    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

private:
    // The deadline as a timer of this thread on the steady clock, so that the handler
    // finds the run past it.
    void armTimer()
    {
        struct sigevent event {};
        event.sigev_notify = SIGEV_THREAD_ID;
        event.sigev_signo = interruptSignal();
        event._sigev_un._tid = gettid(); // sigev_notify_thread_id, which this C library does not name
        if (timer_create(CLOCK_MONOTONIC, &event, &m_timer) != 0)
            return; // the allocator still reads the clock
        m_hasTimer = true;
        auto sinceEpoch = std::chrono::duration_cast<std::chrono::nanoseconds>(m_arena.m_deadline.time_since_epoch()).count();
        struct itimerspec when {};
        when.it_value.tv_sec = static_cast<time_t>(sinceEpoch / 1'000'000'000);
        when.it_value.tv_nsec = static_cast<long>(sinceEpoch % 1'000'000'000);
        timer_settime(m_timer, TIMER_ABSTIME, &when, nullptr);
    }

    GumboArena& m_arena;
    sigset_t m_callersSignals {};
    timer_t m_timer {};
    bool m_hasTimer { false };
};

GumboArena::GumboArena(Budget budget)
    : m_budget(budget)
{
}

GumboArena::~GumboArena()
{
    Link* link = m_blocks.next;
    while (link != &m_blocks) {
        Link* next = link->next;
        std::free(link);
        link = next;
    }
}

void GumboArena::setWatch(std::shared_ptr<Watch> watch)
{
    auto& all = runs();
    std::lock_guard lock(all.mutex);
    all.watch = std::move(watch);
}

void GumboArena::endAllRuns()
{
    ++g_era;
    auto& all = runs();
    std::lock_guard lock(all.mutex);
    for (GumboArena* run : all.list)
        run->interrupt();
    if (all.watch)
        all.watch->allRunsEnded();
}

void GumboArena::interrupt()
{
    pthread_kill(m_thread, interruptSignal());
    if (m_watch)
        m_watch->endAsked(*this);
}

GumboOptions GumboArena::parserOptions()
{
    GumboOptions options = kGumboDefaultOptions;
    options.allocator = &GumboArena::allocate;
    options.deallocator = &GumboArena::deallocate;
    options.userdata = this;
    return options;
}

GumboOutput* GumboArena::parse(std::string_view html)
{
    {
        auto& all = runs();
        std::lock_guard lock(all.mutex);
        m_watch = all.watch;
    }
    if (m_watch)
        m_watch->runAsked(*this);
    // A parse asked for before the app began to quit is one of the runs it ends, however
    // late its thread comes to it.
    m_era = m_budget.cancel ? m_budget.cancel->m_era : g_era.load();
    m_steps = 0;
    m_stopAsked = 0;
    auto now = std::chrono::steady_clock::now();
    m_deadline = m_budget.time < std::chrono::steady_clock::time_point::max() - now ? now + m_budget.time : std::chrono::steady_clock::time_point::max();
    GumboOptions options = parserOptions();
    Run run(*this);
    return runParser(options, html);
}

GumboOutput* GumboArena::runParser(const GumboOptions& options, std::string_view html)
{
    // stop() and the handler come back here; nothing of this frame is used after it.
    if (sigsetjmp(m_exit, 1) != 0)
        return nullptr;
    enterParser(); // a run cancelled before it began ends here
    GumboOutput* output = gumbo_parse_with_options(&options, html.data(), html.size());
    leaveParser();
    return output;
}

bool GumboArena::endedFromOutside() const
{
    return (m_budget.cancel && m_budget.cancel->m_cancelled.load(std::memory_order_relaxed)) || g_era.load(std::memory_order_relaxed) != m_era;
}

bool GumboArena::pastDeadline() const
{
    return m_deadline != std::chrono::steady_clock::time_point::max() && std::chrono::steady_clock::now() >= m_deadline;
}

bool GumboArena::shouldEnd() const { return endedFromOutside() || pastDeadline(); }

void GumboArena::interrupted(int)
{
    int savedErrno = errno;
    GumboArena* run = t_current;
    if (run && run->shouldEnd()) {
        if (run->m_inParser) {
            run->m_inParser = 0;
            siglongjmp(run->m_exit, 1);
        }
        run->m_stopAsked = 1; // in the arena: it ends the run on its way back
    }
    errno = savedErrno;
}

void GumboArena::leaveParser()
{
    m_inParser = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

void GumboArena::enterParser()
{
    m_inParser = 1;
    std::atomic_signal_fence(std::memory_order_seq_cst);
    if (m_stopAsked || endedFromOutside())
        stop();
}

void GumboArena::stop()
{
    m_inParser = 0;
    siglongjmp(m_exit, 1);
}

bool GumboArena::overBudget(std::size_t size)
{
    ++m_steps;
    if (size > m_budget.bytes - m_bytesInUse || m_steps > m_budget.steps || endedFromOutside())
        return true;
    return (m_steps % stepsPerClockReading == 0 || size >= largeBlock) && pastDeadline();
}

void* GumboArena::allocate(void* arena, std::size_t size)
{
    auto* self = static_cast<GumboArena*>(arena);
    self->leaveParser();
    std::size_t total = sizeof(Link) + size;
    if (total < size || self->m_bytesInUse > self->m_budget.bytes || self->overBudget(total))
        self->stop();
    void* memory = std::malloc(total);
    if (!memory)
        self->stop(); // gumbo would not check
    auto* link = static_cast<Link*>(memory);
    link->previous = &self->m_blocks;
    link->next = self->m_blocks.next;
    link->size = total;
    self->m_blocks.next->previous = link;
    self->m_blocks.next = link;
    self->m_bytesInUse += total;
    self->m_peakBytes = std::max(self->m_peakBytes, self->m_bytesInUse);
    if (self->m_watch)
        self->m_watch->stepTaken(*self, self->m_steps, size);
    self->enterParser();
    return link + 1;
}

void GumboArena::deallocate(void* arena, void* block)
{
    if (!block)
        return;
    auto* self = static_cast<GumboArena*>(arena);
    self->leaveParser();
    Link* link = static_cast<Link*>(block) - 1;
    link->previous->next = link->next;
    link->next->previous = link->previous;
    self->m_bytesInUse -= link->size;
    std::free(link);
    self->enterParser();
}

}
