// The small fixture issue: a copy of tests/fixtures/small-issue with its
// pictures, modules and background written next to the committed texts.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace zp::test {

// Copies the fixture source folder to `dir` and writes its binary assets.
void MakeFixtureIssue(const std::filesystem::path& dir);

// PNG writers for test pictures (8-bit RGB, or indexed with a palette).
void WriteRgbPng(const std::filesystem::path& path, int width, int height,
                 const std::vector<std::array<uint8_t, 3>>& pixels);
void WriteIndexedPng(const std::filesystem::path& path, int width, int height,
                     const std::vector<uint8_t>& indices,
                     const std::vector<std::array<uint8_t, 3>>& palette);

std::vector<uint8_t> ReadFileBytes(const std::filesystem::path& path);
void WriteFileBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

}  // namespace zp::test
