#include "tests/support/ParseGate.h"

#include "platform/foundation/RunLoop.h"
#include "platform/ui/GumboArena.h"

#include <condition_variable>
#include <mutex>

namespace testing_support {

using platform::GumboArena;

class ParseGate::Watch : public GumboArena::Watch {
public:
    explicit Watch(std::size_t blockSize)
        : m_blockSize(blockSize)
    {
    }

    void stepTaken(const GumboArena& run, std::size_t step, std::size_t size) override
    {
        std::unique_lock lock(m_mutex);
        if (m_held || size < m_blockSize)
            return;
        m_held = &run;
        m_heldAt = step;
        platform::RunLoop::main().holdExternalWork();
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_released || m_endAsked; });
        platform::RunLoop::main().letGoExternalWork();
        m_goneOn = true;
        m_changed.notify_all();
    }

    void endAsked(const GumboArena& run) override
    {
        {
            std::lock_guard lock(m_mutex);
            if (&run != m_held)
                return;
            m_endAsked = true;
        }
        m_changed.notify_all();
    }

    void runEnded(const GumboArena& run) override
    {
        {
            std::lock_guard lock(m_mutex);
            if (&run != m_held || m_ended)
                return;
            m_ended = true;
            m_stepsAtEnd = run.steps();
        }
        m_changed.notify_all();
    }

    std::size_t m_blockSize;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    const GumboArena* m_held { nullptr };
    std::size_t m_heldAt { 0 };
    bool m_released { false };
    bool m_endAsked { false };
    bool m_goneOn { false };
    bool m_ended { false };
    std::size_t m_stepsAtEnd { 0 };
};

ParseGate::ParseGate(std::size_t blockSize)
    : m_watch(std::make_shared<Watch>(blockSize))
{
    GumboArena::setWatch(m_watch);
}

ParseGate::~ParseGate()
{
    GumboArena::setWatch(nullptr);
    release();
}

std::size_t ParseGate::waitUntilHeld()
{
    std::unique_lock lock(m_watch->m_mutex);
    m_watch->m_changed.wait(lock, [&] { return m_watch->m_held != nullptr; });
    return m_watch->m_heldAt;
}

void ParseGate::release()
{
    {
        std::lock_guard lock(m_watch->m_mutex);
        m_watch->m_released = true;
    }
    m_watch->m_changed.notify_all();
}

void ParseGate::waitUntilGoneOn()
{
    std::unique_lock lock(m_watch->m_mutex);
    m_watch->m_changed.wait(lock, [&] { return m_watch->m_goneOn; });
}

std::string ParseGate::pageWithSlowText(std::size_t depth, std::size_t block)
{
    std::string page = "<!DOCTYPE html><html><head><title>慢</title></head><body>";
    for (std::size_t i = 0; i < depth; ++i)
        page += "<div>";
    return page + "<b>" + std::string(2 * block, 'x');
}

std::size_t ParseGate::stepsAtEnd()
{
    std::unique_lock lock(m_watch->m_mutex);
    m_watch->m_changed.wait(lock, [&] { return m_watch->m_ended; });
    return m_watch->m_stepsAtEnd;
}

}
