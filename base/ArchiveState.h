// Run state of the resource archive: the handles and fill counters of the
// decoding paths, and the decoder's work area.
#pragma once

#include <cstdint>
#include <optional>

#include "implode/Decoder.h"
#include "machine/Machine.h"

namespace zp {

struct ArchiveState {
  implode::DecoderWorkArea decoderWorkArea{};
  uint16_t archiveHandle = 0;
  uint16_t outputHandle = 0;
  uint16_t textCount = 0;     // fill counter of ArticleTextArea
  uint16_t pictureCount = 0;  // fill counter of InlinePictureArea
  std::size_t textLimit = 0;  // the most text the article being decoded may have
  bool areaOverflow = false;  // a decoded item outgrew its area and stopped the decoding
  bool outputFailed = false;  // a write to the output file failed or was cut short
  // ZP#51.EXE as it was when the program first opened it: the tables the
  // program carries describe that file's archive only.
  std::optional<machine::DosFileStamp> programStamp;
};

}  // namespace zp
