// A fixed set of worker threads taking tasks in the order they were given,
// for the builder's and the exporter's work on every core. With one job there
// are no threads: each task runs at once, in the caller.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace zp::issue {

// One job per core the machine reports, at least one.
unsigned MachineJobs();

class WorkPool {
 public:
  // `jobs` threads (at least one); 0 for as many as the machine has cores.
  explicit WorkPool(unsigned jobs);
  ~WorkPool();  // runs what is queued, then joins the threads
  WorkPool(const WorkPool&) = delete;
  WorkPool& operator=(const WorkPool&) = delete;

  unsigned Jobs() const { return jobs_; }
  // The task's future is ready when it has run; it carries what it threw.
  std::future<void> Submit(std::function<void()> task);

 private:
  void Work();

  unsigned jobs_;
  std::mutex mutex_;
  std::condition_variable ready_;
  std::deque<std::packaged_task<void()>> queue_;  // guarded by mutex_
  bool stopping_ = false;                         // guarded by mutex_
  std::vector<std::thread> threads_;
};

// Waits for every future in order and rethrows the first task's exception.
void WaitAll(std::vector<std::future<void>>& futures);

// Calls task(i) for every i below `count` on a pool of `jobs` threads (1 runs
// everything in the caller, in order), taking the indices in the order
// `order` gives them (all of 0..count-1) or in increasing order when it is
// empty. Returns when every task has ended; an exception from a task is
// rethrown then, the first one by index.
void RunTasks(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& task,
              const std::vector<std::size_t>& order = {});

}  // namespace zp::issue
