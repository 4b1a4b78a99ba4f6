// Prints one line per stream the encoder writes for a corpus: every file
// under the given folder (the demo issue's sources by default), the codec's
// test fixtures and the benchmarks' random and mixed data, in both literal
// modes and all three dictionary sizes, with the input's size and hash and
// the stream's size and hash (64-bit FNV-1a).
//
//   implode_digest [--level N] [FOLDER]     print the digest (level 9 unless
//                                           told)
//   implode_digest --against FILE [FOLDER]  compare with a digest printed
//                                           earlier; exit status 1 when a
//                                           stream of an unchanged input moved
//
// level9-digest.txt beside this file is the digest of the encoder that
// level 9 keeps, stream for stream.
//
// Lines whose input changed since FILE are counted but not compared.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "BenchCorpus.h"
#include "Fixtures.h"
#include "base/Fnv1a.h"
#include "implode/Encoder.h"

namespace {

using Bytes = std::vector<uint8_t>;
using zp::Fnv1a;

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
    corpus.emplace_back(
        std::filesystem::relative(p, folder).string(),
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
  for (const auto& kind : zp::implode::bench::Kinds())
    if (kind.name == "random" || kind.name == "mixed_20MiB")
      corpus.emplace_back("bench/" + kind.name, kind.files[0]);
  return corpus;
}

// The line of one stream: name, mode, dictionary, input size and hash,
// stream size and hash.
std::string DigestLine(const std::string& name, bool ascii, unsigned dictionary, const Bytes& input,
                       const Bytes& stream) {
  char line[512];
  std::snprintf(line, sizeof line, "%s %s %u %zu %016llx %zu %016llx", name.c_str(),
                ascii ? "ascii" : "binary", dictionary, input.size(),
                static_cast<unsigned long long>(Fnv1a(input)), stream.size(),
                static_cast<unsigned long long>(Fnv1a(stream)));
  return line;
}

// "name mode dictionary" -> the rest of the line, from an earlier digest.
std::map<std::string, std::pair<std::string, std::string>> ReadDigest(const char* path) {
  std::map<std::string, std::pair<std::string, std::string>> lines;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    std::istringstream fields(line);
    std::string name, mode, dict, inSize, inHash, outSize, outHash;
    if (!(fields >> name >> mode >> dict >> inSize >> inHash >> outSize >> outHash)) continue;
    lines[name + " " + mode + " " + dict] = {inSize + " " + inHash, outSize + " " + outHash};
  }
  return lines;
}

}  // namespace

int main(int argc, char** argv) {
  const char* against = nullptr;
  unsigned level = zp::implode::kSmallestLevel;
  std::filesystem::path folder = ZP_DEMO_SRC;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--against") == 0 && i + 1 < argc) {
      against = argv[++i];
    } else if (std::strcmp(argv[i], "--level") == 0 && i + 1 < argc) {
      level = static_cast<unsigned>(std::atoi(argv[++i]));
    } else {
      folder = argv[i];
    }
  }
  const auto reference = against ? ReadDigest(against) : decltype(ReadDigest(nullptr)){};
  if (against && reference.empty()) {
    std::fprintf(stderr, "%s: no digest lines\n", against);
    return 2;
  }
  std::size_t total = 0, same = 0, moved = 0, inputChanged = 0, unknown = 0;
  for (const auto& [name, data] : Corpus(folder)) {
    for (const auto mode : {zp::implode::LiteralMode::Binary, zp::implode::LiteralMode::Ascii}) {
      for (const unsigned dictionary : {1024u, 2048u, 4096u}) {
        const Bytes stream = zp::implode::Implode(data, mode, dictionary, level);
        total += stream.size();
        const bool ascii = mode == zp::implode::LiteralMode::Ascii;
        const std::string line = DigestLine(name, ascii, dictionary, data, stream);
        if (!against) {
          std::printf("%s\n", line.c_str());
          continue;
        }
        const std::string key =
            name + (ascii ? " ascii " : " binary ") + std::to_string(dictionary);
        const auto it = reference.find(key);
        std::istringstream fields(line);
        std::string f[7];
        for (std::string& s : f) fields >> s;
        if (it == reference.end()) {
          ++unknown;
        } else if (it->second.first != f[3] + " " + f[4]) {
          ++inputChanged;
        } else if (it->second.second != f[5] + " " + f[6]) {
          ++moved;
          std::printf("moved: %s (was %s)\n", line.c_str(), it->second.second.c_str());
        } else {
          ++same;
        }
      }
    }
  }
  if (!against) {
    std::printf("total %zu\n", total);
    return 0;
  }
  std::printf("%zu streams as in %s, %zu moved, %zu of changed inputs, %zu of new inputs\n", same,
              against, moved, inputChanged, unknown);
  return moved > 0 ? 1 : 0;
}
