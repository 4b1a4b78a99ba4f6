// Run state of the resource archive: WorkBuffer, the handles and fill counters
// of the decoding paths, and the decoder's work area.
#pragma once

#include <array>
#include <cstdint>

#include "implode/Decoder.h"

namespace zp {

inline constexpr std::size_t kWorkBufferSize = 130000;
inline constexpr std::size_t kArticleTextAreaStart = 10;
inline constexpr std::size_t kInlinePictureAreaStart = 65010;
// Text plus terminator must end by byte 65,535 (16-bit offsets).
inline constexpr std::size_t kArticleTextAreaSize = 65526;
inline constexpr std::size_t kInlinePictureAreaSize = kWorkBufferSize - kInlinePictureAreaStart;  // 64,990

struct ArchiveState {
  std::array<uint8_t, kWorkBufferSize> workBuffer{};  // WorkBuffer
  implode::DecoderWorkArea decoderWorkArea{};             // DecoderWorkArea
  uint16_t archiveHandle = 0;
  uint16_t outputHandle = 0;
  uint16_t textCount = 0;     // fill counter of ArticleTextArea
  uint16_t pictureCount = 0;  // fill counter of InlinePictureArea
  bool areaOverflow = false;  // a decoded item outgrew its area
  bool outputFailed = false;  // a write to the output file failed or was cut short

  uint8_t* ArticleTextArea() { return workBuffer.data() + kArticleTextAreaStart; }
  uint8_t* InlinePictureArea() { return workBuffer.data() + kInlinePictureAreaStart; }
};

}  // namespace zp
