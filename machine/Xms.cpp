// The XMS driver: extended memory blocks and moves to and from them.
//
// Free memory is a list of fragments, none larger than the configured
// largest block, so a request can fail with enough memory free in total.
#include <algorithm>
#include <cstring>
#include <numeric>

#include "machine/MachineImpl.h"

namespace zp::machine {
namespace {

// Error codes for the bl field. Fail pairs them with ax 0, which is how a caller tells failure
// from success.
constexpr uint8_t kNotImplemented = 0x80;
constexpr uint8_t kNoBlockThatLarge = 0xA0;
constexpr uint8_t kInvalidHandle = 0xA2;
constexpr uint8_t kInvalidSourceHandle = 0xA3;
constexpr uint8_t kInvalidSourceOffset = 0xA4;
constexpr uint8_t kInvalidDestHandle = 0xA5;
constexpr uint8_t kInvalidDestOffset = 0xA6;
constexpr uint8_t kInvalidLength = 0xA7;

XmsResult Fail(uint8_t code) { return XmsResult{0, 0, code}; }

}  // namespace

bool Machine::XmsInstalled() {
  if (trace_) Trace(std::string("int2f ax=4300 -> al=") + (config_.hasXms ? "80" : "00"));
  return config_.hasXms;
}

bool Machine::XmsEntryPoint() {
  if (trace_) Trace("int2f ax=4310");
  return config_.hasXms;
}

XmsResult Machine::XmsCall(uint8_t function, uint16_t dx) {
  auto& s = *impl_;
  // This result stands both for a function the switch does not know and for a machine without XMS.
  XmsResult result = Fail(kNotImplemented);
  if (config_.hasXms) {
    switch (function) {
      case 0x00: result = XmsResult{0x0300, 0x0001, 0}; break;
      case 0x08: {
        // An empty list has no largest element to dereference, hence the separate 0.
        const uint32_t largest =
            s.freeFragmentsKb.empty()
                ? 0
                : *std::max_element(s.freeFragmentsKb.begin(), s.freeFragmentsKb.end());
        const uint32_t total =
            std::accumulate(s.freeFragmentsKb.begin(), s.freeFragmentsKb.end(), uint32_t{0});
        // Sizes are capped at 65,535 KB instead of wrapping: 70,000 KB free would otherwise be
        // reported as 4,464.
        result = XmsResult{static_cast<uint16_t>(std::min<uint32_t>(largest, 0xFFFF)),
                           static_cast<uint16_t>(std::min<uint32_t>(total, 0xFFFF)),
                           static_cast<uint8_t>(total == 0 ? kNoBlockThatLarge : 0)};
        break;
      }
      case 0x09: {
        // Best fit among the free fragments.
        auto best = s.freeFragmentsKb.end();
        for (auto it = s.freeFragmentsKb.begin(); it != s.freeFragmentsKb.end(); ++it) {
          // With fragments of 400, 310 and 500 KB, a request for 302 takes the 310 and leaves 8,
          // which keeps the larger ones whole for larger requests.
          if (*it >= dx && (best == s.freeFragmentsKb.end() || *it < *best)) best = it;
        }
        // Handle 0 means conventional memory in a move, so it must never name a block: once the
        // counter stands at 0, requests are refused.
        if (best == s.freeFragmentsKb.end() || s.nextXmsHandle == 0) {
          result = Fail(kNoBlockThatLarge);
          break;
        }
        *best -= dx;
        // A used-up fragment leaves the list, so the list holds no empty entries and a total of 0
        // means no free memory.
        if (*best == 0) s.freeFragmentsKb.erase(best);
        const uint16_t handle = s.nextXmsHandle++;
        // dx counts kilobytes: 302 gives a block of 309,248 zero bytes.
        s.xmsBlocks[handle].assign(uint32_t{dx} * 1024, 0);
        s.xmsBlockKb[handle] = dx;
        result = XmsResult{1, handle, 0};
        break;
      }
      case 0x0A: {
        auto it = s.xmsBlockKb.find(dx);
        if (it == s.xmsBlockKb.end()) {
          result = Fail(kInvalidHandle);
          break;
        }
        // The block comes back as a fragment of its own and is not joined to the rest it was cut
        // from: 302 taken from 310 and freed leaves 8 and 302. Joining fragments could break the
        // limit on the largest block.
        if (it->second > 0) s.freeFragmentsKb.push_back(it->second);
        s.xmsBlocks.erase(dx);
        s.xmsBlockKb.erase(it);
        result = XmsResult{1, 0, 0};
        break;
      }
      default: break;
    }
  }
  if (trace_) {
    Trace("xms ah=" + Hex(function, 2) + " dx=" + Hex(dx, 4) + " -> ax=" + Hex(result.ax, 4) +
          " dx=" + Hex(result.dx, 4) + (result.ax == 0 ? " bl=" + Hex(result.bl, 2) : ""));
  }
  return result;
}

XmsResult Machine::XmsMoveBlock(const XmsMove& move) {
  auto& s = *impl_;
  // The bytes a handle and offset name, empty when they do not lie in memory.
  auto locate = [&](uint16_t handle, uint32_t offset, bool& badHandle) -> std::span<uint8_t> {
    badHandle = false;
    // For handle 0 the offset is a far pointer with the segment in the upper half: 0x08000010 is
    // 0800:0010.
    if (handle == 0) {
      return Conventional(static_cast<uint16_t>(offset >> 16),
                          static_cast<uint16_t>(offset & 0xFFFF), move.length);
    }
    auto it = s.xmsBlocks.find(handle);
    if (it == s.xmsBlocks.end()) {
      badHandle = true;
      return {};
    }
    auto& bytes = it->second;
    // The first test keeps the subtraction from going below zero, and comparing with what is left
    // avoids a sum of offset and length that could wrap at 32 bits.
    if (offset > bytes.size() || move.length > bytes.size() - offset) return {};
    return std::span<uint8_t>(bytes).subspan(offset, move.length);
  };
  // Success is the starting value, so a move of length 0 succeeds without its handles or offsets
  // being looked at.
  XmsResult result{1, 0, 0};
  if (!config_.hasXms) {
    result = Fail(kNotImplemented);
  } else if (move.length % 2 != 0) {
    result = Fail(kInvalidLength);
  } else if (move.length > 0) {
    bool badSource = false, badDest = false;
    // Both ends are found before a byte is copied, so a refused move changes nothing. The length
    // is above 0 here, so an empty span always fails the size test. When both ends are wrong, the
    // error of the source is the one returned.
    auto source = locate(move.sourceHandle, move.sourceOffset, badSource);
    auto dest = locate(move.destHandle, move.destOffset, badDest);
    if (badSource) {
      result = Fail(kInvalidSourceHandle);
    } else if (source.size() != move.length) {
      result = Fail(kInvalidSourceOffset);
    } else if (badDest) {
      result = Fail(kInvalidDestHandle);
    } else if (dest.size() != move.length) {
      result = Fail(kInvalidDestOffset);
    } else {
      // Source and destination may overlap within one block, which memcpy does not allow.
      std::memmove(dest.data(), source.data(), move.length);
    }
  }
  if (trace_) {
    Trace("xms ah=0B len=" + std::to_string(move.length) + " src=" + Hex(move.sourceHandle, 4) +
          ":" + Hex(move.sourceOffset, 8) + " dst=" + Hex(move.destHandle, 4) + ":" +
          Hex(move.destOffset, 8) + " -> ax=" + Hex(result.ax, 4) +
          (result.ax == 0 ? " bl=" + Hex(result.bl, 2) : ""));
  }
  return result;
}

}  // namespace zp::machine
