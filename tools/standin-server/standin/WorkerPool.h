#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace standin {

// The HTTP layer's queue of accepted connections, served at once: a task goes to an idle
// worker, else to a new one, up to `limit` workers, which stay for the next tasks. So
// no connection waits behind slow or idle ones for a worker to take it, and every limit
// on it runs from its accept. A task beyond the limit is not queued: it is handed to
// `overflow` on the accepting thread, which must deal with it at once.
class WorkerPool final : public httplib::TaskQueue {
public:
    using Task = std::function<void()>;
    using Overflow = std::function<void(const Task&)>;

    WorkerPool(std::size_t limit, Overflow overflow);
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void enqueue(Task task) override;
    // Runs the tasks still queued, then joins every worker.
    void shutdown() override;

private:
    void work();

    std::size_t m_limit;
    Overflow m_overflow;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Task> m_tasks;
    std::vector<std::thread> m_workers;
    // Idle workers less the tasks queued for them: how many more tasks can be taken
    // without a new worker.
    std::size_t m_unclaimed { 0 };
    bool m_shuttingDown { false };
};

}
