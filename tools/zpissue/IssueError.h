// A refusal of the issue builder, reported as "FILE:LINE: message".
#pragma once

#include <stdexcept>
#include <string>

namespace zp::issue {

class IssueError : public std::runtime_error {
 public:
  IssueError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + message),
        file_(file), line_(line) {}
  const std::string& File() const { return file_; }
  int Line() const { return line_; }

 private:
  std::string file_;
  int line_;
};

}  // namespace zp::issue
