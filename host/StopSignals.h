#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

namespace host {

// Ctrl-C (SIGINT) and SIGTERM as a request to end the run in order, for the life of
// the object. The handler only notes the signal and writes to a pipe; a thread of this
// object reads the pipe and calls `stop` with the signal's number, where the host may do
// real work (end its loop, wake its wait). A signal that the process was started to
// ignore (SIGINT in the background of a shell) stays ignored. One object at a time.
//
// A stop signal ends the process in every state, even with the main thread stuck in a
// call that never returns (a display that stopped answering): the run has a while to end
// in order after the first signal (orderLimit), a few seconds more after another one
// (insistLimit), and the host's last steps theirs (leaveWith); when a limit passes before
// the object goes, this object's thread ends the process at once.
class StopSignals {
public:
    static constexpr std::chrono::seconds orderLimit { 30 };
    static constexpr std::chrono::seconds insistLimit { 3 };

    explicit StopSignals(std::function<void(int signal)> stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first signal that came, or 0.
    int received() const { return m_received.load(); }
    // "SIGINT" or "SIGTERM", for the console.
    static const char* name(int signal);

    // The run has ended and the host lets go of what is left. From here `stop` is not
    // called again (this returns after a call under way has), so what it reaches may
    // go; should the rest not be done within `limit`, or a signal come meanwhile, the
    // process ends at once with `status`.
    void leaveWith(int status, std::chrono::seconds limit);

private:
    using Clock = std::chrono::steady_clock;
    void watch();
    void handleSignal(int signal);
    void armDeadline(Clock::duration limit, const std::string& why);
    // With the mutex held.
    [[noreturn]] void leaveNow();

    std::function<void(int)> m_stop;
    std::atomic<int> m_received { 0 };
    // The host's and the thread's common state: the deadline, the line said then, the
    // status left with, and whether `stop` may still be called.
    std::mutex m_mutex;
    std::optional<Clock::time_point> m_deadline;
    std::string m_deadlineLine;
    std::string m_signalWhileLeavingLine;
    int m_leaveStatus { 0 };
    bool m_leaving { false };
    std::thread m_thread;
};

}
