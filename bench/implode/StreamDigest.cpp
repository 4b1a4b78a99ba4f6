// Prints one line per stream the encoder writes for a corpus: every file
// under the given folder (the demo issue's sources by default) and the
// codec's test fixtures, in both literal modes and all three dictionary
// sizes, with the stream's size and a 64-bit FNV-1a hash of its bytes.
// Two builds' outputs compared line by line show whether a change to the
// encoder changed any stream, and by how much each size moved.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "Fixtures.h"
#include "implode/Encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;

uint64_t Fnv1a(const Bytes& bytes) {
  uint64_t h = 1469598103934665603ull;
  for (uint8_t b : bytes) {
    h ^= b;
    h *= 1099511628211ull;
  }
  return h;
}

std::vector<std::pair<std::string, Bytes>> Corpus(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> paths;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec))
    if (it->is_regular_file()) paths.push_back(it->path());
  std::sort(paths.begin(), paths.end());
  std::vector<std::pair<std::string, Bytes>> corpus;
  for (const auto& p : paths) {
    std::ifstream in(p, std::ios::binary);
    corpus.emplace_back(std::filesystem::relative(p, folder).string(),
                        Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
  }
  namespace fx = zp::implode::fixtures;
  corpus.emplace_back("fixture/article", fx::ArticleText(60000));
  corpus.emplace_back("fixture/picture", fx::PcxPicture());
  corpus.emplace_back("fixture/picture7", fx::PcxPicture(7));
  corpus.emplace_back("fixture/module", fx::ModuleFile());
  corpus.emplace_back("fixture/random", fx::RandomBytes(200000, 3));
  corpus.emplace_back("fixture/run", Bytes(100000, 'x'));
  Bytes all;
  for (const auto& [name, data] : corpus) all.insert(all.end(), data.begin(), data.end());
  corpus.emplace_back("all", std::move(all));
  return corpus;
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path folder = argc > 1 ? argv[1] : ZP_DEMO_SRC;
  std::size_t total = 0;
  for (const auto& [name, data] : Corpus(folder)) {
    for (const auto mode : {zp::implode::LiteralMode::Binary, zp::implode::LiteralMode::Ascii}) {
      for (const unsigned dictionary : {1024u, 2048u, 4096u}) {
        const Bytes stream = zp::implode::Implode(data, mode, dictionary);
        total += stream.size();
        std::printf("%s %s %u %zu %016llx\n", name.c_str(), mode == zp::implode::LiteralMode::Ascii ? "ascii" : "binary",
                    dictionary, stream.size(), static_cast<unsigned long long>(Fnv1a(stream)));
      }
    }
  }
  std::printf("total %zu\n", total);
  return 0;
}
