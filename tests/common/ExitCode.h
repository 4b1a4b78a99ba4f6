// The code of the exit the program takes while `body` runs, -1 when `body`
// returns without one.
#pragma once

#include <functional>

#include "machine/Machine.h"

namespace zp::test {

inline int ExitCodeOf(const std::function<void()>& body) {
  try {
    body();
  } catch (const machine::ProgramExit& exit) {
    return exit.code;
  }
  return -1;
}

}  // namespace zp::test
