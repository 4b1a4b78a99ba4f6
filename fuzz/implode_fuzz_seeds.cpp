// Writes a few valid streams (both literal modes, all dictionary sizes) into
// the directory named on the command line, each behind a read-size byte.
#include <cstdio>
#include <string>
#include <vector>

#include "implode/Encoder.h"

// Two inputs, two literal modes and three dictionary sizes give twelve files, seed0.bin to
// seed11.bin. The directory must exist already, as fopen does not create it.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s DIR\n", argv[0]);
    return 2;
  }
  // The literals are split where a hex escape is followed by b or d, which would otherwise be read
  // as more hex digits.
  const std::string text =
      "Ez egy r\xA2vid cikk, amely a t\x94m\x94r\xA1t\x82st pr\xA2"
      "b\xA0lja.\r\n"
      "Ez egy r\xA2vid cikk, amely ism\x82tl\x93"
      "dik, ism\x82tl\x93"
      "dik.\r\n";
  std::vector<uint8_t> data(text.begin(), text.end());
  std::vector<uint8_t> runs;
  // Five runs of 300 equal bytes, 0 to 4, give long matches. The bytes added next step by 7 and
  // repeat after 256, giving matches further back.
  for (unsigned i = 0; i < 1500; ++i) runs.push_back(static_cast<uint8_t>(i / 300));
  for (unsigned i = 0; i < 700; ++i) runs.push_back(static_cast<uint8_t>(i * 7));
  int n = 0;
  for (const auto* input : {&data, &runs}) {
    for (auto mode : {zp::implode::LiteralMode::Binary, zp::implode::LiteralMode::Ascii}) {
      for (unsigned dict : {1024u, 2048u, 4096u}) {
        std::vector<uint8_t> stream = zp::implode::Implode(*input, mode, dict);
        const std::string path = std::string(argv[1]) + "/seed" + std::to_string(n) + ".bin";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (f == nullptr) return 1;
        // Cycles through 0 to 4, so the seeds use each of the fuzz target's five read sizes.
        const unsigned char piece = static_cast<unsigned char>(n % 5);
        std::fwrite(&piece, 1, 1, f);
        std::fwrite(stream.data(), 1, stream.size(), f);
        std::fclose(f);
        ++n;
      }
    }
  }
  return 0;
}
