// Reading items from the archive: open and position, then decode into a file,
// into ArticleTextArea or into InlinePictureArea.
#include "archive/Extraction.h"

#include <cstring>
#include <string>

#include "base/Run.h"
#include "implode/Decoder.h"

namespace zp {
namespace {

// Largest decoded item that fits each area with its 0xFF terminator.
constexpr std::size_t kTextLimit = kArticleTextAreaSize - 1;                 // 65,525
constexpr std::size_t kIllustratedTextLimit = kIllustratedTextAreaSize - 1;  // 64,999
constexpr std::size_t kPictureLimit = kInlinePictureAreaSize - 1;            // 64,989

Run& RunOf(void* param) { return *static_cast<Run*>(param); }

// Copies a chunk to area + count and stores 0xFF behind it. A chunk that
// would pass the area's end is not written: the decoding is stopped instead.
bool AppendToArea(Run& run, uint8_t* area, uint16_t& count, std::size_t limit,
                  const uint8_t* buffer, uint16_t size) {
  if (static_cast<std::size_t>(count) + size > limit) {
    run.archive.areaOverflow = true;
    return false;
  }
  std::memcpy(area + count, buffer, size);
  count = static_cast<uint16_t>(count + size);
  area[count] = 0xFF;
  return true;
}

bool AppendToTextArea(const uint8_t* buffer, uint16_t size, void* param) {
  Run& run = RunOf(param);
  return AppendToArea(run, run.workBuffer.ArticleTextArea(), run.archive.textCount,
                      run.archive.textLimit, buffer, size);
}

bool AppendToPictureArea(const uint8_t* buffer, uint16_t size, void* param) {
  Run& run = RunOf(param);
  return AppendToArea(run, run.workBuffer.InlinePictureArea(), run.archive.pictureCount,
                      kPictureLimit, buffer, size);
}

// A write that fails or is cut short (a full disk) stops the decoding; the
// caller ends the program once the decoder has returned, and the file is not
// kept.
bool WriteToFile(const uint8_t* buffer, uint16_t size, void* param) {
  Run& run = RunOf(param);
  ArchiveState& a = run.archive;
  const auto written = run.machine.DosWrite(a.outputHandle, buffer, size);
  if (!written || *written != size) a.outputFailed = true;
  return !a.outputFailed;
}

// The name as DOS takes it: trailing spaces (a File entry's title pads its
// name to 12 characters) are not part of it. A name from the contents table
// must stay in the current directory; an empty result means no valid name.
std::string PlainFileName(const char* name) {
  std::string n(name);
  n.erase(n.find_last_not_of(' ') + 1);
  if (n.empty() || n == "." || n == ".." || n.find_first_of("/\\:") != std::string::npos) return {};
  return n;
}

// Decodes the stream at `offset` into one of the two memory areas.
void DecodeIntoArea(Run& run, uint32_t offset, uint16_t& count, implode::WriteFunction write) {
  ArchiveState& a = run.archive;
  count = 0;
  a.areaOverflow = false;
  OpenArchiveAt(run, offset);
  const implode::Result result = DecodeArchiveStream(run, write);
  CloseArchive(run);
  if (result != implode::Result::Ok) run.ExitProgram();
}

}  // namespace

uint16_t OpenArchiveAt(Run& run, uint32_t offset) {
  const auto handle = run.machine.DosOpen(kProgramFileName);
  if (!handle) run.ExitProgram();
  run.archive.archiveHandle = *handle;
  // An issue rebuilt or replaced while the program runs has another archive
  // than the tables describe: reading it would show the wrong items.
  const auto stamp = run.machine.DosStamp(*handle);
  if (!run.archive.programStamp) {
    run.archive.programStamp = stamp;
  } else if (stamp != run.archive.programStamp) {
    run.machine.DosClose(*handle);
    run.machine.ReportProblem(std::string(kProgramFileName) +
                              ": the issue was replaced while the reader ran; the reader ends");
    run.ExitProgram();
  }
  run.machine.DosSeek(*handle, run.tables.offsets.archiveStartFromEnd, machine::SeekOrigin::End);
  // The seek distance is signed: an offset past 2 GB goes in two steps.
  constexpr uint32_t kStep = 0x7FFFFFFF;
  if (offset > kStep) {
    run.machine.DosSeek(*handle, static_cast<int32_t>(kStep), machine::SeekOrigin::Current);
    offset -= kStep;
  }
  run.machine.DosSeek(*handle, static_cast<int32_t>(offset), machine::SeekOrigin::Current);
  return *handle;
}

void CloseArchive(Run& run) { run.machine.DosClose(run.archive.archiveHandle); }

// A failed read counts as the end of the input; the decoder then reports the
// stream as incomplete.
unsigned ReadArchive(uint8_t* buffer, uint16_t size, void* param) {
  Run& run = RunOf(param);
  const auto got = run.machine.DosRead(run.archive.archiveHandle, buffer, size);
  return got ? *got : 0;
}

implode::Result DecodeArchiveStream(Run& run, implode::WriteFunction write) {
  return implode::DecodeStream(ReadArchive, write, run.archive.decoderWorkArea, &run);
}

void ExtractItemToFile(Run& run, const char* name, uint32_t offset) {
  ArchiveState& a = run.archive;
  OpenArchiveAt(run, offset);
  const std::string plain = PlainFileName(name);
  const auto output = plain.empty() ? std::optional<uint16_t>{} : run.machine.DosCreate(plain);
  if (!output) {
    CloseArchive(run);
    run.ExitProgram();
  }
  a.outputHandle = *output;
  a.outputFailed = false;
  const implode::Result result = DecodeArchiveStream(run, WriteToFile);
  CloseArchive(run);
  // An unfinished file (a failed decoding or write) is left open: the
  // program's end drops it, so it never replaces an older file of that name.
  // Closing puts a finished one in place, and fails when it could not be
  // stored whole.
  if (result != implode::Result::Ok || a.outputFailed) run.ExitProgram();
  if (!run.machine.DosClose(a.outputHandle)) run.ExitProgram();
}

void DecodeArticleText(Run& run, uint32_t offset, bool withPictures) {
  run.archive.textLimit = withPictures ? kIllustratedTextLimit : kTextLimit;
  DecodeIntoArea(run, offset, run.archive.textCount, AppendToTextArea);
}

uint16_t ArticleTextLength(const Run& run) { return run.archive.textCount; }

void DecodeInlinePicture(Run& run, uint32_t offset) {
  DecodeIntoArea(run, offset, run.archive.pictureCount, AppendToPictureArea);
}

uint16_t InlinePictureLength(const Run& run) { return run.archive.pictureCount; }

}  // namespace zp
