/*
 * Runs queued tasks on a fixed set of threads and makes producers wait while the backlog is full.
 * One mutex guards the backlog and the stop flag; `work_` wakes threads for tasks and `room_`
 * wakes producers for space. Shutdown lets the threads drain the backlog, then joins them.
 */
#include "stats/BoundedTaskQueue.h"

namespace glissade::stats {

BoundedTaskQueue::BoundedTaskQueue(std::size_t threads, std::size_t waiting)
    : waiting_(std::max<std::size_t>(1, waiting)) {
    for (std::size_t i = 0; i < std::max<std::size_t>(1, threads); ++i)
        threads_.emplace_back([this] { Work(); });
}

BoundedTaskQueue::~BoundedTaskQueue() {
    shutdown();
}

void BoundedTaskQueue::enqueue(std::function<void()> task) {
    {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [this] { return stopping_ || tasks_.size() < waiting_; });
        // Even when stopping: the task closes its connection, which must not be leaked.
        tasks_.push_back(std::move(task));
    }
    work_.notify_one();
}

void BoundedTaskQueue::shutdown() {
    {
        const std::lock_guard lock(mutex_);
        // A repeated call, such as the destructor's after an explicit shutdown, finds the threads
        // already joined.
        if (stopping_ && threads_.empty())
            return;
        stopping_ = true;
    }
    work_.notify_all();
    room_.notify_all();
    for (std::thread& thread : threads_)
        thread.join();
    threads_.clear();
}

void BoundedTaskQueue::Work() {
    for (;;) {
        std::function<void()> task;
        {
            std::unique_lock lock(mutex_);
            work_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
            if (tasks_.empty())
                return;  // stopping, and everything taken is done
            task = std::move(tasks_.front());
            tasks_.pop_front();
        }
        room_.notify_one();
        // Runs outside the lock, so other threads can take or add tasks meanwhile.
        task();
    }
}

}  // namespace glissade::stats
