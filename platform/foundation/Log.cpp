/*
 * Routes each log line either to a replaceable sink or to stderr. One mutex covers both writing
 * and swapping the sink, so a sink is never replaced during a call.
 */
#include "platform/foundation/Log.h"

#include <cstdio>
#include <mutex>

namespace platform {

namespace {
std::mutex& logMutex()
{
    static std::mutex m;
    return m;
}
std::function<void(const std::string&)>& sinkSlot()
{
    static std::function<void(const std::string&)> sink;
    return sink;
}
}

void Log::write(const std::string& line)
{
    std::lock_guard lock(logMutex());
    if (sinkSlot())
        sinkSlot()(line);
    else
        std::fprintf(stderr, "%s\n", line.c_str());
}

void Log::setSink(std::function<void(const std::string&)> sink)
{
    std::lock_guard lock(logMutex());
    sinkSlot() = std::move(sink);
}

}
