// Runs the tasks of one batch on several threads.
#pragma once

#include <cstddef>
#include <functional>
#include <vector>

namespace zp::issue {

// One job per core the machine reports, at least one.
unsigned MachineJobs();

// Calls task(i) for every i below `count`, on `jobs` threads at most (the
// calling thread among them; 1 runs everything on it, in order), taking the
// indices in the order `order` gives them (all of 0..count-1) or in
// increasing order when it is empty. Returns when every task has ended;
// an exception from a task is rethrown then, the first one by index.
void RunTasks(std::size_t count, unsigned jobs, const std::function<void(std::size_t)>& task,
              const std::vector<std::size_t>& order = {});

}  // namespace zp::issue
