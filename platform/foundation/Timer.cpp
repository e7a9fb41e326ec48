#include "platform/foundation/Timer.h"

#include "platform/foundation/MainThread.h"

#include <utility>

namespace platform {

void Timer::start(Duration delay, Task task)
{
    MainThread::check("Timer::start");
    stop();
    // The loop moves the task out before running it, so the task may destroy this timer
    // (its owner going) while it runs.
    m_id = RunLoop::main().postDelayed(delay, [this, task = std::move(task)] {
        m_id = 0;
        task();
    });
}

void Timer::startRepeating(Duration interval, Task task)
{
    MainThread::check("Timer::startRepeating");
    stop();
    m_id = RunLoop::main().scheduleRepeating(interval, std::move(task));
}

void Timer::stop()
{
    // An owner let go on another thread once its timer has stopped (the SMS countdown
    // after its last background tick) has nothing to cancel here.
    if (!m_id)
        return;
    MainThread::check("Timer::stop");
    RunLoop::main().cancel(std::exchange(m_id, 0));
}

}
