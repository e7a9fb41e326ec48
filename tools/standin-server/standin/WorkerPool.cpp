#include "tools/standin-server/standin/WorkerPool.h"

namespace standin {

WorkerPool::WorkerPool(std::size_t limit, Overflow overflow)
    : m_limit(limit)
    , m_overflow(std::move(overflow))
{
}

WorkerPool::~WorkerPool()
{
    shutdown();
}

void WorkerPool::enqueue(Task task)
{
    {
        std::lock_guard lock(m_mutex);
        if (m_unclaimed > 0) {
            --m_unclaimed;
            m_tasks.push_back(std::move(task));
            m_wake.notify_one();
            return;
        }
        if (m_workers.size() < m_limit && !m_shuttingDown) {
            // The new worker's first task is this one.
            m_tasks.push_back(std::move(task));
            m_workers.emplace_back([this] { work(); });
            return;
        }
    }
    m_overflow(task);
}

void WorkerPool::shutdown()
{
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(m_mutex);
        m_shuttingDown = true;
        workers.swap(m_workers);
    }
    m_wake.notify_all();
    for (auto& worker : workers)
        worker.join();
}

void WorkerPool::work()
{
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Queued tasks are run even in a shutdown: each holds a connection to close.
        m_wake.wait(lock, [this] { return !m_tasks.empty() || m_shuttingDown; });
        if (m_tasks.empty())
            return;
        Task task = std::move(m_tasks.front());
        m_tasks.pop_front();
        lock.unlock();
        task();
        task = nullptr;
        lock.lock();
        ++m_unclaimed;
    }
}

}
