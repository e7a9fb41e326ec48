#pragma once

namespace platform {

// The thread the process started on. The run loop runs there, and views, windows and
// timers belong to it; other threads hand their results over with RunLoop::post.
class MainThread {
public:
    static bool isCurrent();

    // At an entry point that must run on the main thread: a debug build stops the
    // process with a message naming the entry point when it is reached from another
    // thread (a reply handled off the main loop). A release build does not look.
    static void check(const char* entryPoint)
    {
#ifndef NDEBUG
        if (!isCurrent())
            violated(entryPoint);
#else
        (void)entryPoint;
#endif
    }

private:
    [[noreturn]] static void violated(const char* entryPoint);
};

}
