#pragma once

#include <atomic>
#include <functional>
#include <thread>

namespace host {

// Ctrl-C (SIGINT) and SIGTERM as a request to end the run in order, for the life of
// the object. The handler only notes the signal and writes to a pipe; a thread of this
// object reads the pipe and calls `stop` with the signal's number, where the host may do
// real work (end its loop, wake its wait). A signal that the process was started to
// ignore (SIGINT in the background of a shell) stays ignored. One object at a time.
class StopSignals {
public:
    explicit StopSignals(std::function<void(int signal)> stop);
    ~StopSignals();
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The first signal that came, or 0.
    int received() const { return m_received.load(); }
    // "SIGINT" or "SIGTERM", for the console.
    static const char* name(int signal);

private:
    void watch();

    std::function<void(int)> m_stop;
    std::atomic<int> m_received { 0 };
    std::thread m_thread;
};

}
