// The problems the builder finds in a source: refusals and warnings, each
// with its file and line. A build that stops at the first refusal throws it;
// `zpissue check` collects every one, in file and line order.
#pragma once

#include <algorithm>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "tools/zpissue/IssueError.h"
#include "tools/zpissue/IssueSource.h"

namespace zp::issue {

struct Problem {
  bool warning = false;
  std::string file;  // relative to the source folder
  int line = 0;
  std::string message;
};

class Diagnostics {
 public:
  explicit Diagnostics(bool stopAtFirstError) : stopAtFirstError_(stopAtFirstError) {}

  // Records a refusal; rethrows it when stopping at the first.
  void Error(const IssueError& e) {
    if (stopAtFirstError_) throw e;
    Add({false, e.File(), e.Line(), e.Message()});
    ++errors_;
  }
  void Warn(std::string file, int line, std::string message) {
    Add({true, std::move(file), line, std::move(message)});
  }
  // Runs one step of the build; a refusal it throws is recorded. Returns
  // whether the step went through.
  template <class Step>
  bool Try(Step&& step) {
    try {
      step();
      return true;
    } catch (const IssueError& e) {
      Error(e);
      return false;
    }
  }

  // The contents list first, then the other files by name; each by line,
  // problems of one line in the order found.
  const std::vector<Problem>& Problems() const { return problems_; }
  int Errors() const { return errors_; }
  int Warnings() const { return static_cast<int>(problems_.size()) - errors_; }

 private:
  static auto Place(const Problem& p) {
    return std::tuple(p.file != kIssueListName, p.file, p.line);
  }
  void Add(Problem problem) {
    const auto at =
        std::upper_bound(problems_.begin(), problems_.end(), problem,
                         [](const Problem& a, const Problem& b) { return Place(a) < Place(b); });
    problems_.insert(at, std::move(problem));
  }

  bool stopAtFirstError_;
  std::vector<Problem> problems_;
  int errors_ = 0;
};

}  // namespace zp::issue
