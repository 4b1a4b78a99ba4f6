// One way to read a command line for every program: "--name value" and
// "--name=value" alike, "--" ends the options, and the first problem (a
// missing value, a value given to a switch, an unknown option) is kept as the
// message to print.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zp::front {

// Typical use:
//   OptionReader options(args);
//   while (options.Next()) {
//     if (options.Switch("--quiet")) quiet = true;
//     else if (options.Valued("--dir", text)) dir = text;
//     else if (options.IsOption()) options.RejectUnknown();
//     else positional.push_back(options.Argument());
//   }
//   if (options.Failed()) { print options.Error(); }
class OptionReader {
 public:
  // `args` without the program name; reading starts at `first`.
  explicit OptionReader(std::vector<std::string> args, std::size_t first = 0);

  // Moves to the next argument; false at the end or once a problem is kept.
  bool Next();

  // The current argument, whole.
  const std::string& Argument() const { return args_[index_]; }
  // It looks like an option: starts with '-', is not "-", and no "--" came before.
  bool IsOption() const;

  // The current argument is the switch `name`; "--name=..." is refused.
  bool Switch(std::string_view name);
  // The current argument is the option `name`; its value is what follows "=",
  // or else the next argument. A missing value is refused (`value` empty).
  bool Valued(std::string_view name, std::string& value);

  // Keeps `message` unless a problem is kept already.
  void Fail(std::string message);
  // Refuses the current argument as an unknown option, by name.
  void RejectUnknown();

  bool Failed() const { return !error_.empty(); }
  const std::string& Error() const { return error_; }

 private:
  // The option name of the current argument: the part before "=" for "--x=y".
  std::string_view Name() const;

  std::vector<std::string> args_;
  std::size_t index_;
  bool started_ = false;
  bool optionsEnded_ = false;
  std::string error_;
};

}  // namespace zp::front
