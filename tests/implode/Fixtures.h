// Synthetic inputs for the codec tests and benchmarks: article-like text,
// RLE-coded 640x480 pictures and tracker-module-like data, all generated
// from a fixed seed.
#pragma once

#include <cstdint>
#include <vector>

namespace zp::implode::fixtures {

// Hungarian-like prose in code page 437, lines of at most 76 columns ending
// in CR LF, about `size` bytes.
std::vector<uint8_t> ArticleText(std::size_t size, uint32_t seed = 1);

// A 640x480 8-bit picture file: 128-byte header, RLE rows, 0x0C and a
// 768-byte palette. The image mixes flat areas, gradients and noisy regions.
std::vector<uint8_t> PcxPicture(uint32_t seed = 1);

// A module file: header, orders, instrument records, packed pattern data and
// 8-bit sample data.
std::vector<uint8_t> ModuleFile(uint32_t seed = 1);

// Uniformly random bytes.
std::vector<uint8_t> RandomBytes(std::size_t size, uint32_t seed);

}  // namespace zp::implode::fixtures
