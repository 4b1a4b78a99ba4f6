/*
 * Walks the arguments by index: the caller runs Next before each look, then tries Switch or Valued
 * with the names it knows. Both return true on a matching name even when they record an error,
 * which makes the following Next return false.
 */
#include "front/start/OptionReader.h"

namespace zp::front {

OptionReader::OptionReader(std::vector<std::string> args, std::size_t first)
    : args_(std::move(args)), index_(first) {}

bool OptionReader::Next() {
  if (Failed()) return false;
  if (started_) ++index_;
  started_ = true;
  // Only the first "--" is skipped; a later one is a plain argument.
  if (index_ < args_.size() && !optionsEnded_ && args_[index_] == "--") {
    optionsEnded_ = true;
    ++index_;
  }
  return index_ < args_.size();
}

bool OptionReader::IsOption() const {
  const std::string& arg = Argument();
  return !optionsEnded_ && arg.size() > 1 && arg[0] == '-';
}

std::string_view OptionReader::Name() const {
  const std::string_view arg = Argument();
  if (!arg.starts_with("--")) return arg;
  return arg.substr(0, arg.find('='));
}

bool OptionReader::Switch(std::string_view name) {
  if (!IsOption() || Name() != name) return false;
  if (Argument().size() != name.size()) Fail(std::string(name) + " takes no value");
  return true;
}

bool OptionReader::Valued(std::string_view name, std::string& value) {
  value.clear();
  if (!IsOption() || Name() != name) return false;
  const std::string& arg = Argument();
  // "--scale=2" and "--scale 2" both give "2", the latter stepping the index past the value;
  // "--scale=" fails.
  if (arg.size() > name.size() + 1) {
    value = arg.substr(name.size() + 1);
  } else if (arg.size() == name.size() && index_ + 1 < args_.size()) {
    value = args_[++index_];
  } else {
    Fail(std::string(name) + " needs a value");
  }
  return true;
}

void OptionReader::Fail(std::string message) {
  // The first error is kept.
  if (!Failed()) error_ = std::move(message);
}

void OptionReader::RejectUnknown() { Fail("unknown option: " + std::string(Name())); }

}  // namespace zp::front
