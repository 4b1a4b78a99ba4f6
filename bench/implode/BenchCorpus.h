// The encode corpus of the implode benchmarks: per kind, the files coded one
// by one as the issue builder codes items. The kinds come from the demo
// issue's sources when they have been built (fixtures otherwise), plus
// random data and a 20 MiB mix of everything.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "implode/Encoder.h"

namespace zp::implode::bench {

using Bytes = std::vector<uint8_t>;

struct Kind {
  std::string name;
  LiteralMode mode;
  std::vector<Bytes> files;
  std::size_t Total() const {
    std::size_t n = 0;
    for (const auto& f : files) n += f.size();
    return n;
  }
};

// article (ASCII), pcx, cel, s3m, random and mixed_20MiB (binary), in that
// order; built once.
const std::vector<Kind>& Kinds();

}  // namespace zp::implode::bench
