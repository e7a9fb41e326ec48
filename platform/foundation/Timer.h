#pragma once

#include "platform/foundation/RunLoop.h"

namespace platform {

// A delayed or repeating call on the main run loop that belongs to the object holding it
// (a screen's or a view's member). Starting it again replaces the pending call; stopping
// it, or destroying it with its owner, cancels it, so its task may use the owner freely:
// it never runs once the owner has gone. Main thread only.
class Timer {
public:
    Timer() = default;
    ~Timer() { stop(); }
    Timer(const Timer&) = delete;
    Timer& operator=(const Timer&) = delete;

    // Runs the task once, after the delay.
    void start(Duration delay, Task task);
    // Runs the task every interval until stopped; the first run is one interval away.
    void startRepeating(Duration interval, Task task);
    void stop();
    // A call is pending: started, not stopped, and (once only) not yet run.
    bool isActive() const { return m_id != 0; }

private:
    TimerId m_id { 0 };
};

}
