// Numbers in the builder's messages.
#pragma once

#include <cstddef>
#include <string>

namespace zp::issue {

// 65525 -> "65,525".
inline std::string WithThousands(std::size_t n) {
  const std::string digits = std::to_string(n);
  std::string s;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // A comma goes where the digits left are a multiple of three; `i > 0` keeps 525 from becoming
    // ",525".
    if (i > 0 && (digits.size() - i) % 3 == 0) s += ',';
    s += digits[i];
  }
  return s;
}

}  // namespace zp::issue
