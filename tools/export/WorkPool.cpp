/*
 * Runs tasks on a fixed set of threads fed from one queue, first in, first out. With a single job
 * there are no threads, and Submit runs the task itself before it returns. Either way an exception
 * ends up in the task's future.
 */
#include "tools/export/WorkPool.h"

namespace zp::exporter {

WorkPool::WorkPool(unsigned jobs) {
  if (jobs == 0) jobs = std::thread::hardware_concurrency();
  jobs_ = jobs == 0 ? 1 : jobs;
  if (jobs_ == 1) return;
  threads_.reserve(jobs_);
  for (unsigned i = 0; i < jobs_; ++i) threads_.emplace_back([this] { Work(); });
}

WorkPool::~WorkPool() {
  {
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
      // Stopping ends a thread only once the queue is empty, so the destructor lets queued tasks
      // finish.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    task();
  }
}

void WaitAll(std::vector<std::future<void>>& futures) {
  // Waits for all before get() can throw, so no task is still running when the exception leaves.
  for (std::future<void>& f : futures) f.wait();
  for (std::future<void>& f : futures) f.get();
}

}  // namespace zp::exporter
