// Writes the demo issue's source folder: issue.txt, texts/*.txt and, through
// the asset writers, the pictures and the music.
#pragma once

#include <filesystem>

namespace zp::demo {

// Reads the hand-written material from materialDir and writes the complete
// source folder under outDir. The output depends on nothing but the material
// and the asset writers. Throws std::runtime_error on any fault.
void GenerateDemoSource(const std::filesystem::path& materialDir,
                        const std::filesystem::path& outDir);

}  // namespace zp::demo
