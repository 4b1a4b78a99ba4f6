// The machine as the tests run it: nothing echoed to the test's output, and a
// wait that never ends stopped at a frame limit, so that it fails the test
// instead of hanging it.
#pragma once

#include "machine/Machine.h"

namespace zp::test {

inline machine::MachineConfig QuietConfig() {
  machine::MachineConfig config;
  config.echoStdout = false;
  config.maxFrames = 100000;
  return config;
}

}  // namespace zp::test
