#include "tools/standin-server/standin/WorkerPool.h"

namespace standin {

namespace {

// The pool whose worker runs on this thread, and whether that worker has counted itself
// free for its next task already.
thread_local WorkerPool* t_pool = nullptr;
thread_local bool t_countedFree = false;

}

WorkerPool::WorkerPool(std::size_t limit, Refuse refuse, ThreadMaker makeThread)
    : m_limit(limit)
    , m_refuse(std::move(refuse))
    , m_makeThread(makeThread ? std::move(makeThread) : [](std::function<void()> body) { return std::thread(std::move(body)); })
{
}

WorkerPool::~WorkerPool()
{
    shutdown();
}

void WorkerPool::enqueue(Task task)
{
    std::string refusal;
    {
        std::lock_guard lock(m_mutex);
        if (m_shuttingDown) {
            refusal = "the server is stopping";
        } else if (m_unclaimed > 0) {
            --m_unclaimed;
            m_tasks.push_back(std::move(task));
            m_wake.notify_one();
            return;
        } else if (m_workers.size() >= m_limit) {
            refusal = std::to_string(m_limit) + " connections open";
        } else {
            // The task is queued only once its worker's thread is there: one that cannot be
            // made leaves neither the task nor a worker counted behind.
            try {
                m_workers.reserve(m_workers.size() + 1);
                m_workers.push_back(m_makeThread([this] { work(); }));
            } catch (const std::exception& error) {
                refusal = std::string("no thread for the connection: ") + error.what();
            }
            if (refusal.empty()) {
                m_tasks.push_back(std::move(task));
                return;
            }
        }
    }
    m_refuse(task, refusal);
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

void WorkerPool::countCallingWorkerFree()
{
    if (t_pool && !t_countedFree)
        t_pool->countFree();
}

void WorkerPool::countFree()
{
    std::lock_guard lock(m_mutex);
    ++m_unclaimed;
    t_countedFree = true;
}

void WorkerPool::work()
{
    t_pool = this;
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Queued tasks are run even in a shutdown: each holds a connection to close.
        m_wake.wait(lock, [this] { return !m_tasks.empty() || m_shuttingDown; });
        if (m_tasks.empty())
            return;
        Task task = std::move(m_tasks.front());
        m_tasks.pop_front();
        t_countedFree = false;
        lock.unlock();
        task();
        task = nullptr;
        lock.lock();
        if (!t_countedFree)
            ++m_unclaimed;
    }
}

}
