// WorkBuffer: the run's one large buffer. The archive decodes article text and
// inline pictures into its two areas; the picture viewer keeps its chunks and
// the background store its staging copy in the text area.
#pragma once

#include <array>
#include <cstdint>

namespace zp {

inline constexpr std::size_t kWorkBufferSize = 130000;
inline constexpr std::size_t kArticleTextAreaStart = 10;
inline constexpr std::size_t kInlinePictureAreaStart = 65010;
// Text plus terminator must end by byte 65,535 (16-bit offsets).
inline constexpr std::size_t kArticleTextAreaSize = 65526;
inline constexpr std::size_t kInlinePictureAreaSize =
    kWorkBufferSize - kInlinePictureAreaStart;  // 64,990
// The text of an article with inline pictures stays on show while they are
// decoded: with its terminator it must end below InlinePictureArea.
inline constexpr std::size_t kIllustratedTextAreaSize =
    kInlinePictureAreaStart - kArticleTextAreaStart;  // 65,000

struct WorkBuffer {
  std::array<uint8_t, kWorkBufferSize> bytes{};

  uint8_t* ArticleTextArea() { return bytes.data() + kArticleTextAreaStart; }
  uint8_t* InlinePictureArea() { return bytes.data() + kInlinePictureAreaStart; }
};

}  // namespace zp
