/*
 * Runs one batch by letting the caller and its helper threads draw turns from a shared atomic
 * counter until none are left.
 */
#include "tools/zpissue/WorkerPool.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <thread>

namespace zp::issue {

unsigned MachineJobs() { return std::max(1u, std::thread::hardware_concurrency()); }

void RunTasks(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& task,
              const std::vector<std::size_t>& order) {
  // One slot per task, so threads store failures without a lock.
  std::vector<std::exception_ptr> failures(count);
  std::atomic<std::size_t> next{0};
  const auto work = [&] {
    for (std::size_t k; (k = next++) < count;) {
      const std::size_t i = order.empty() ? k : order[k];
      try {
        task(i);
      } catch (...) {
        failures[i] = std::current_exception();
      }
    }
  };
  std::vector<std::thread> helpers;
  const std::size_t threads = std::min<std::size_t>(std::max(jobs, 1u), count);
  // Starts at 1 because the caller is one of the threads.
  for (std::size_t t = 1; t < threads; ++t) helpers.emplace_back(work);
  work();
  // Joining first makes every stored failure visible to the loop below.
  for (std::thread& t : helpers) t.join();
  for (const std::exception_ptr& failure : failures)
    if (failure) std::rethrow_exception(failure);
}

}  // namespace zp::issue
