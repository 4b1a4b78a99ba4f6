// Decoding speed on an issue's streams, for the browser's build against the
// native one: every item stream of ZP#51.EXE decoded from memory, pass after
// pass, through DecodeStream with callbacks as the reader's. Built for the
// browser with the page's ASYNCIFY settings, the read callback may call the
// page's wait (it never does here), so the instrumentation the page's
// program gets is there too, unless the decoder is kept out of it.
// usage: decode_bench ZP#51.EXE [PASSES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <vector>

#include "archive/Tables.h"
#include "implode/Decoder.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
// The page's wait, as the program has it: ASYNCIFY unwinds through it.
EM_JS(void, zp_wait, (double ms),
      { Asyncify.handleSleep(function(wakeUp) { setTimeout(wakeUp, ms); }); });
#endif

namespace {

struct Source {
  const uint8_t* at;
  const uint8_t* end;
  uint64_t sum;
  uint64_t bytes;
  bool wait;  // never set: only tells the build that a callback may wait
};

unsigned Read(uint8_t* buffer, uint16_t size, void* param) {
  Source& s = *static_cast<Source*>(param);
#ifdef __EMSCRIPTEN__
  if (s.wait) zp_wait(0);
#endif
  const auto n = static_cast<unsigned>(std::min<std::ptrdiff_t>(size, s.end - s.at));
  std::copy(s.at, s.at + n, buffer);
  s.at += n;
  return n;
}

bool Write(const uint8_t* buffer, uint16_t size, void* param) {
  Source& s = *static_cast<Source*>(param);
  for (uint16_t i = 0; i < size; i += 64) s.sum = s.sum * 31 + buffer[i];
  s.bytes += size;
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: decode_bench ZP#51.EXE [PASSES]\n");
    return 2;
  }
  const int passes = argc > 2 ? std::max(1, std::atoi(argv[2])) : 15;
  std::ifstream in(argv[1], std::ios::binary);
  const std::vector<uint8_t> image((std::istreambuf_iterator<char>(in)), {});
  const auto tables = zp::FindTablesInImage(image);
  const int64_t fromEnd = tables ? tables->offsets.archiveStartFromEnd : 1;
  if (fromEnd > 0 || -fromEnd > static_cast<int64_t>(image.size())) {
    std::fprintf(stderr, "%s: no issue tables\n", argv[1]);
    return 1;
  }
  const uint8_t* archive = image.data() + image.size() + fromEnd;
  const uint8_t* end = image.data() + image.size();
  std::vector<uint32_t> offsets = {tables->offsets.startPicture1, tables->offsets.startPicture2,
                                   tables->offsets.musicModule1, tables->offsets.musicModule2};
  for (const auto& entry : tables->contents)
    if (entry.kind >= static_cast<uint8_t>(zp::ItemKind::Article)) offsets.push_back(entry.offset);
  for (const auto& picture : tables->inlinePictures) offsets.push_back(picture.offset);
  const auto outside = [&](uint32_t o) { return o >= static_cast<std::size_t>(end - archive); };
  offsets.erase(std::remove_if(offsets.begin(), offsets.end(), outside), offsets.end());

  static zp::implode::DecoderWorkArea work;
  std::vector<double> seconds;
  uint64_t bytes = 0, sum = 0;
  for (int pass = 0; pass <= passes; ++pass) {  // pass 0 warms up
    const auto start = std::chrono::steady_clock::now();
    Source s{nullptr, end, 0, 0, argc > 3};
    for (const uint32_t offset : offsets) {
      s.at = archive + offset;
      zp::implode::DecodeStream(Read, Write, work, &s);
    }
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (pass > 0) seconds.push_back(took.count());
    bytes = s.bytes;
    sum = s.sum;
  }
  std::sort(seconds.begin(), seconds.end());
  const double median = seconds[seconds.size() / 2];
  std::printf("%zu streams, %llu bytes out (check %016llx), median pass %.4f s, %.1f MB/s\n",
              offsets.size(), static_cast<unsigned long long>(bytes),
              static_cast<unsigned long long>(sum), median, bytes / median / 1e6);
  return 0;
}
