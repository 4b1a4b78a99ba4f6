// An independent implementation of the same format (libstorm), used as a
// cross-check in tests and as the reference in benchmarks.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

// The reference library's own entry points (it ships no header of them).
extern "C" {
unsigned int implode(unsigned int (*read_buf)(char* buf, unsigned int* size, void* param),
                     void (*write_buf)(char* buf, unsigned int* size, void* param), char* work_buf,
                     void* param, unsigned int* type, unsigned int* dsize);
unsigned int explode(unsigned int (*read_buf)(char* buf, unsigned int* size, void* param),
                     void (*write_buf)(char* buf, unsigned int* size, void* param), char* work_buf,
                     void* param);
}

namespace zp::implode::oracle {

// Compresses with the reference encoder; type 0 binary, 1 ASCII.
std::vector<uint8_t> StormImplode(std::span<const uint8_t> input, unsigned type,
                                  unsigned dictionarySize);

// Decodes with the reference decoder; returns its result code (0 = OK).
// The reference accepts copies from before the start of the output, so it is
// only an oracle for valid streams.
unsigned StormExplode(std::span<const uint8_t> stream, std::vector<uint8_t>& output);

}  // namespace zp::implode::oracle
