#include "platform/foundation/MainThread.h"

#include <cstdio>
#include <cstdlib>
#include <thread>

namespace platform {

namespace {

// Set while the process starts, before main runs on that same thread.
const std::thread::id processStartThread = std::this_thread::get_id();

}

bool MainThread::isCurrent()
{
    // A check made while the process is still starting up, before the id above is set,
    // can only come from the start thread.
    return processStartThread == std::thread::id() || std::this_thread::get_id() == processStartThread;
}

void MainThread::violated(const char* entryPoint)
{
    std::fprintf(stderr, "%s called off the main thread\n", entryPoint);
    std::fflush(stderr);
    std::abort();
}

}
