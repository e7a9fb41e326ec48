#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace standin {

// The HTTP layer's queue of accepted connections, served at once: a task goes to an idle
// worker, else to a new one, up to `limit` workers, which stay for the next tasks. So
// no connection waits behind slow or idle ones for a worker to take it, and every limit
// on it runs from its accept. A task that cannot be served so (beyond the limit, with no
// thread to be had for it, or in a shutdown) is not queued: it is handed to `refuse` with
// the reason on the accepting thread, which must deal with it at once.
class WorkerPool final : public httplib::TaskQueue {
public:
    using Task = std::function<void()>;
    using Refuse = std::function<void(const Task&, const std::string& reason)>;
    // Makes a worker's thread; throws when it cannot.
    using ThreadMaker = std::function<std::thread(std::function<void()>)>;

    WorkerPool(std::size_t limit, Refuse refuse, ThreadMaker makeThread = {});
    ~WorkerPool() override;
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void enqueue(Task task) override;
    // Runs the tasks still queued, then joins every worker.
    void shutdown() override;

    // Counts the calling worker free for the next task before its own has quite ended: a
    // task calls it before its client can see the connection end, so that a client that
    // opens a new one at once finds a worker for it. Nothing on any other thread.
    static void countCallingWorkerFree();

private:
    void work();
    void countFree();

    std::size_t m_limit;
    Refuse m_refuse;
    ThreadMaker m_makeThread;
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
