#pragma once

#include "tools/standin-server/standin/HttpLimits.h"
#include "tools/standin-server/standin/WorkerPool.h"

#include <filesystem>
#include <functional>
#include <string>

#ifndef TALLOWICK_STANDIN_SEED_DIR
#define TALLOWICK_STANDIN_SEED_DIR "data"
#endif

namespace standin {

struct ServerOptions {
    std::string host { "127.0.0.1" };
    int port { 8818 }; // 0 takes any free port
    std::filesystem::path dataDir { "standin-data" };
    std::filesystem::path seedDir { TALLOWICK_STANDIN_SEED_DIR };
    // One account per device, and an account logs in only from the device that registered it.
    bool bindDevices { true };
    int passwordIterations { 100000 };
    // Prints one line per request (action and result, never field values). SMS codes
    // and refusals are printed either way.
    bool logRequests { true };
    // Where the stand-in's lines go; standard output when empty, through a ConsoleLog
    // that never waits for it. Called from the workers, one line at a time.
    std::function<void(const std::string&)> log;
    HttpLimits limits;
    // Called after each row of the sample data goes into a store that lacks it, inside the
    // transaction that fills it, with the number of rows so far: a test ends a first start
    // there.
    std::function<void(size_t)> seedingStep;
    // How the workers' threads are made; std::thread's constructor when empty. A test makes
    // it fail, as the system does when it has no thread left to give.
    WorkerPool::ThreadMaker makeWorkerThread;
};

}
