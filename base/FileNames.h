// The names of the reader's own files in the issue's folder. Every layer,
// front and tool takes them from here.
#pragma once

namespace zp {

// The reader, with the issue's archive at its end.
inline constexpr char kProgramFileName[] = "ZP#51.EXE";
// The issue's tables, which zpissue writes beside the reader.
inline constexpr char kTablesFileName[] = "tables.bin";
// The settings the first run writes and every start reads.
inline constexpr char kConfigFileName[] = "ZP#51.CFG";
// The two music modules, unpacked from the archive by the first run.
inline constexpr char kModuleFile1[] = "ZP_51_1.S3M";
inline constexpr char kModuleFile2[] = "ZP_51_2.S3M";
inline constexpr const char* kModuleFiles[2] = {kModuleFile1, kModuleFile2};
// Save mode's names for an article and a picture; each '#' is one digit of
// the entry's place in the contents.
inline constexpr char kSavedArticlePattern[] = "ZP51TEXT.###";
inline constexpr char kSavedPicturePattern[] = "ZP51G###.PCX";

}  // namespace zp
