/*
 * Builds the benchmark inputs on the first call of Kinds and keeps them in a function-local static
 * that later calls return by reference. Files are read whole from folders below ZP_DEMO_SRC, and a
 * kind without any gets one generated fixture instead. The mix is made last, out of the kinds
 * already in the list.
 */
#include "BenchCorpus.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "Fixtures.h"

namespace zp::implode::bench {
namespace {

Bytes ReadWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::vector<Bytes> DemoFiles(const char* folder, const char* extension) {
  std::vector<std::filesystem::path> paths;
  std::error_code ec;
  // With the error code passed, a folder that can't be opened gives an empty range instead of an
  // exception, so the result is an empty list.
  for (const auto& e :
       std::filesystem::directory_iterator(std::filesystem::path(ZP_DEMO_SRC) / folder, ec))
    if (e.path().extension() == extension) paths.push_back(e.path());
  // Directory order is unspecified; sorting keeps the mix the same from run to run.
  std::sort(paths.begin(), paths.end());
  std::vector<Bytes> files;
  for (const auto& p : paths) files.push_back(ReadWhole(p));
  return files;
}

// About 20 MiB: every other kind's files, fixtures and random stretches in
// turn, like an archive of mixed data.
Bytes MixedData(const std::vector<Kind>& kinds) {
  Bytes mix;
  uint32_t seed = 100;
  while (mix.size() < 20u * 1024 * 1024) {
    for (const Kind& k : kinds)
      for (const Bytes& f : k.files) mix.insert(mix.end(), f.begin(), f.end());
    // Each round takes a new seed, so the noise differs, and its 256 KiB guarantee that the loop
    // ends.
    const Bytes noise = fixtures::RandomBytes(256 * 1024, seed++);
    mix.insert(mix.end(), noise.begin(), noise.end());
  }
  mix.resize(20u * 1024 * 1024);
  return mix;
}

}  // namespace

const std::vector<Kind>& Kinds() {
  static const std::vector<Kind> kinds = [] {
    std::vector<Kind> k;
    const auto add = [&k](const char* name, LiteralMode mode, std::vector<Bytes> files,
                          Bytes fallback) {
      if (files.empty()) files.push_back(std::move(fallback));
      k.push_back(Kind{name, mode, std::move(files)});
    };
    add("article", LiteralMode::Ascii, DemoFiles("texts", ".txt"), fixtures::ArticleText(60000));
    add("pcx", LiteralMode::Binary, DemoFiles("pictures", ".pcx"), fixtures::PcxPicture());
    add("cel", LiteralMode::Binary, DemoFiles("inline", ".cel"), fixtures::PcxPicture(7));
    add("s3m", LiteralMode::Binary, DemoFiles("music", ".s3m"), fixtures::ModuleFile());
    add("random", LiteralMode::Binary, {fixtures::RandomBytes(1024 * 1024, 3)}, {});
    // MixedData reads k before push_back changes it, so the mix doesn't contain itself.
    k.push_back(Kind{"mixed_20MiB", LiteralMode::Binary, {MixedData(k)}});
    return k;
  }();
  return kinds;
}

}  // namespace zp::implode::bench
