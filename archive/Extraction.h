// Reading items from the archive at the end of ZP#51.EXE.
#pragma once

#include <cstdint>

namespace zp {

struct Run;

inline constexpr char kProgramFileName[] = "ZP#51.EXE";

// Opens ZP#51.EXE in the current directory and positions it at archive start
// + offset; the handle goes to the archive handle. Failure: ExitProgram.
void OpenArchiveAt(Run& run, uint32_t offset);
void CloseArchive(Run& run);
// Decoder read callback over the archive handle; `param` is the Run.
unsigned ReadArchive(uint8_t* buffer, uint16_t& size, void* param);
// Decodes one item into a new file of that name (zero-terminated, no path).
void ExtractItemToFile(Run& run, const char* name, uint32_t offset);
// Decodes an article into ArticleTextArea, followed by 0xFF.
void DecodeArticleText(Run& run, uint32_t offset);
// Decodes an inline picture into InlinePictureArea, followed by 0xFF.
void DecodeInlinePicture(Run& run, uint32_t offset);

}  // namespace zp
