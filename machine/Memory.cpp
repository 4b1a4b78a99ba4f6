// Conventional memory: DOS blocks, buffers the program registers, and the
// video window at A000h.
//
// DOS hands out blocks from segment 1000h up, at most dosParagraphLimit
// paragraphs in all. Buffers registered by the program take precedence when
// an address falls in both.
#include <algorithm>

#include "machine/MachineImpl.h"

namespace zp::machine {
namespace {

// Keeps a simulated DOS arena and turns segment:offset addresses into host memory. DosAllocate and
// DosFree maintain the block list and paragraphsInUse together; Conventional searches registered
// buffers, then those blocks, then the video window. The spans it returns point into the live
// storage, so one into a block is valid only until DosFree erases that block.
constexpr uint32_t kDosArenaSegment = 0x1000;

}  // namespace

std::optional<uint16_t> Machine::DosAllocate(uint16_t paragraphs) {
  auto& s = *impl_;
  std::optional<uint16_t> result;
  const uint32_t limit = config_.dosParagraphLimit;
  // Zero paragraphs are refused. The sum is 32-bit, so it cannot wrap.
  if (paragraphs > 0 && s.paragraphsInUse + paragraphs <= limit) {
    // First fit between the blocks in use.
    uint32_t candidate = kDosArenaSegment;
    auto it = s.blocks.begin();
    for (; it != s.blocks.end(); ++it) {
      // This relies on the blocks being ordered by segment. With 10h paragraphs in use at 1000h
      // and the next block at 1030h, a request for 10h moves on to 1010h and stops, since 1020h <=
      // 1030h.
      if (candidate + paragraphs <= it->segment) break;
      candidate = uint32_t{it->segment} + it->paragraphs;
    }
    // Enough paragraphs may be free in total while no gap is large enough, so the end of the
    // candidate is checked too. The 10000h bound keeps the segment within 16 bits.
    if (candidate + paragraphs <= kDosArenaSegment + limit && candidate + paragraphs <= 0x10000) {
      DosBlock block;
      block.segment = static_cast<uint16_t>(candidate);
      block.paragraphs = paragraphs;
      block.bytes.assign(uint32_t{paragraphs} * 16, 0);
      // Inserting before the block that stopped the search keeps the list ordered.
      s.blocks.insert(it, std::move(block));
      s.paragraphsInUse += paragraphs;
      result = static_cast<uint16_t>(candidate);
    }
  }
  if (trace_) {
    Trace("dos alloc " + Hex(paragraphs, 4) + " -> " + (result ? Hex(*result, 4) : "fail"));
  }
  return result;
}

bool Machine::DosFree(uint16_t segment) {
  auto& s = *impl_;
  auto it = std::find_if(s.blocks.begin(), s.blocks.end(),
                         [&](const DosBlock& b) { return b.segment == segment; });
  const bool ok = it != s.blocks.end();
  if (ok) {
    s.paragraphsInUse -= it->paragraphs;
    s.blocks.erase(it);
  }
  if (trace_) Trace("dos free " + Hex(segment, 4) + (ok ? "" : " -> fail"));
  return ok;
}

bool Machine::DosResizeProgram(uint16_t paragraphs) {
  if (trace_) Trace("dos resize " + Hex(paragraphs, 4));
  return true;
}

void Machine::RegisterConventional(uint16_t segment, std::span<uint8_t> memory) {
  // Dropping an earlier entry first leaves one region per segment. Only the span is stored, so the
  // caller's buffer must outlive its registration.
  UnregisterConventional(segment);
  impl_->regions.push_back(ConventionalRegion{uint32_t{segment} * 16, memory});
}

void Machine::UnregisterConventional(uint16_t segment) {
  auto& regions = impl_->regions;
  regions.erase(std::remove_if(regions.begin(), regions.end(),
                               [&](const ConventionalRegion& r) {
                                 return r.linear == uint32_t{segment} * 16;
                               }),
                regions.end());
}

std::span<uint8_t> Machine::Conventional(uint16_t segment, uint16_t offset, uint32_t count) {
  const uint32_t linear = uint32_t{segment} * 16 + offset;
  auto fits = [&](uint32_t start, std::size_t size) {
    // Testing in this order keeps the unsigned subtractions from wrapping. For 100h bytes at
    // 10000h, address 100F0h with count 20h fails, as only 10h bytes remain; a range is never cut
    // short or split.
    return linear >= start && linear - start <= size && count <= size - (linear - start);
  };
  for (const auto& region : impl_->regions) {
    if (fits(region.linear, region.memory.size())) {
      return region.memory.subspan(linear - region.linear, count);
    }
  }
  for (auto& block : impl_->blocks) {
    const uint32_t start = uint32_t{block.segment} * 16;
    if (fits(start, block.bytes.size())) {
      return std::span<uint8_t>(block.bytes).subspan(linear - start, count);
    }
  }
  const uint32_t window = uint32_t{kVideoSegment} * 16;
  if (fits(window, kWindowSize)) return std::span<uint8_t>(Window() + (linear - window), count);
  return {};
}

}  // namespace zp::machine
