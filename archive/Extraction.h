// Reading items from the archive at the end of ZP#51.EXE.
#pragma once

#include <cstdint>

#include "base/FileNames.h"
#include "implode/Decoder.h"

namespace zp {

struct Run;

// Opens ZP#51.EXE in the current directory and positions it at archive start
// + offset; returns the handle, which is also the archive handle. Failure:
// ExitProgram.
uint16_t OpenArchiveAt(Run& run, uint32_t offset);
void CloseArchive(Run& run);
// Decoder read callback over the archive handle; `param` is the Run.
unsigned ReadArchive(uint8_t* buffer, uint16_t size, void* param);
// Decodes the stream at the archive handle's position into `write`, which is
// handed the Run as its `param`.
implode::Result DecodeArchiveStream(Run& run, implode::WriteFunction write);
// Decodes one item into a new file of that name (zero-terminated, no path).
void ExtractItemToFile(Run& run, const char* name, uint32_t offset);
// Decodes an article into ArticleTextArea, followed by 0xFF. The text of an
// article with inline pictures must end below InlinePictureArea (64,999
// bytes at most), any other may fill the area (65,525); a longer one is a
// decoder failure.
void DecodeArticleText(Run& run, uint32_t offset, bool withPictures);
// The bytes that the last DecodeArticleText put into ArticleTextArea.
uint16_t ArticleTextLength(const Run& run);
// Decodes an inline picture into InlinePictureArea, followed by 0xFF.
void DecodeInlinePicture(Run& run, uint32_t offset);
// The bytes that the last DecodeInlinePicture put into InlinePictureArea.
uint16_t InlinePictureLength(const Run& run);

}  // namespace zp
