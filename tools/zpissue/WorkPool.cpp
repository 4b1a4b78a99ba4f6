/*
 * Runs tasks on worker threads fed from one locked queue, or directly in Submit when there is a
 * single job. Each task's result or exception travels through its future, which WaitAll collects.
 */
#include "tools/zpissue/WorkPool.h"

#include <algorithm>

namespace zp::issue {

// The library may report 0 when it cannot tell the number of cores.
unsigned MachineJobs() { return std::max(1u, std::thread::hardware_concurrency()); }

WorkPool::WorkPool(unsigned jobs) {
  jobs_ = jobs == 0 ? MachineJobs() : jobs;
  if (jobs_ == 1) return;
  threads_.reserve(jobs_);
  for (unsigned i = 0; i < jobs_; ++i) threads_.emplace_back([this] { Work(); });
}

WorkPool::~WorkPool() {
  {
    // Setting the flag under the lock keeps a worker from missing it between testing the condition
    // and going to sleep.
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  ready_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

std::future<void> WorkPool::Submit(std::function<void()> task) {
  std::packaged_task<void()> packaged(std::move(task));
  std::future<void> done = packaged.get_future();
  if (threads_.empty()) {
    packaged();
    return done;
  }
  {
    std::lock_guard<std::mutex> lock(mutex_);
    queue_.push_back(std::move(packaged));
  }
  ready_.notify_one();
  return done;
}

void WorkPool::Work() {
  for (;;) {
    std::packaged_task<void()> task;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      ready_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // Stopping alone does not end a worker: it leaves only once the queue is empty.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // Runs with the lock released, so other workers can fetch tasks meanwhile.
    task();
  }
}

void WaitAll(std::vector<std::future<void>>& futures) {
  // Waits for all before any get() can throw, so no task is still running when the exception
  // leaves.
  for (std::future<void>& f : futures) f.wait();
  for (std::future<void>& f : futures) f.get();
}

void RunTasks(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& task,
              const std::vector<std::size_t>& order) {
  std::vector<std::future<void>> done(count);
  {
    // Never passes 0, which would mean one thread per core; 8 jobs for 3 tasks make 3 threads.
    WorkPool pool(static_cast<unsigned>(
        std::min<std::size_t>(std::max(jobs, 1u), std::max<std::size_t>(count, 1))));
    for (std::size_t k = 0; k < count; ++k) {
      const std::size_t i = order.empty() ? k : order[k];
      // Stored by task index, not by turn, so WaitAll meets failures in index order.
      done[i] = pool.Submit([&task, i] { task(i); });
    }
  }
  WaitAll(done);
}

}  // namespace zp::issue
