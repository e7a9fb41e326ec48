#include "platform/foundation/Timer.h"

#include <utility>

namespace platform {

void Timer::start(Duration delay, Task task)
{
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
    stop();
    m_id = RunLoop::main().scheduleRepeating(interval, std::move(task));
}

void Timer::stop()
{
    if (m_id)
        RunLoop::main().cancel(std::exchange(m_id, 0));
}

}
