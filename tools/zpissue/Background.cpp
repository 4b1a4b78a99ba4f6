#include "tools/zpissue/Background.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "front/display/Png.h"
#include "tools/zpissue/Builder.h"
#include "tools/zpissue/Readability.h"
#include "ui/ScreenLayout.h"

namespace zp::issue {
namespace {

constexpr int kWidth = 640, kHeight = 480;

// The colour-map slots the reader draws with, and the colours this tool gives
// them (6-bit): light titles and highlights for the darkened text areas, a
// dark pointer outline around the light fill, and the original's save-mode
// pointer body and button colours with a lighter label.
struct OwnSlot {
  uint8_t slot;
  uint8_t r, g, b;
};
constexpr OwnSlot kOwnSlots[] = {
    {0x00, 0, 0, 0},                        // black: the border of the display
    {kTitleColour, 58, 58, 58},             // contents titles, the pointer's fill
    {kHighlightColour, 63, 60, 36},         // highlighted text
    {kPointerOutlineColour, 16, 8, 24},     // the pointer's outline
    {kSavePointerBodyColour, 9, 4, 4},      // the save-mode pointer's body
    {kSavePointerLabelColour, 36, 48, 60},  // its label
    {kSavePointerMarkColour, 12, 12, 20},   // the marks on the label
    {kButtonFaceColour, 42, 20, 20},        // the buttons' face
    {kButtonDarkColour, 29, 14, 14},        // their dark edges
    {kButtonLightColour, 55, 27, 27},       // their light edges
    {kDiskBodyColour, 0, 0, 0},             // the disk on the save button
};

// Text ought to reach 3:1 (the builder warns below); this leaves a margin.
constexpr double kTextContrastAimed = kLowTextContrast * 1.1;

uint8_t Eight(uint8_t v6) { return static_cast<uint8_t>((v6 << 2) | (v6 >> 4)); }

// The colour as the reader shows it: through its 6-bit palette.
Rgb AsShown(const Rgb& c) { return {Eight(c[0] >> 2), Eight(c[1] >> 2), Eight(c[2] >> 2)}; }

bool IsMapSlot(unsigned i) { return i <= 0x0E || (i >= 0x10 && i <= 0x1F) || i >= 0xC1; }

bool IsOwnSlot(unsigned i) {
  return std::any_of(std::begin(kOwnSlots), std::end(kOwnSlots),
                     [&](const OwnSlot& s) { return s.slot == i; });
}

// The slots the picture's colours may take.
std::vector<uint8_t> FreeSlots() {
  std::vector<uint8_t> slots;
  for (unsigned i = 0; i < 256; ++i)
    if (IsMapSlot(i) && !IsOwnSlot(i)) slots.push_back(static_cast<uint8_t>(i));
  return slots;
}

double SrgbOfLinear(double l) {
  return l <= 0.0031308 ? 12.92 * l : 1.055 * std::pow(l, 1 / 2.4) - 0.055;
}

// The colour with its linear light scaled by `factor` (at most 1), rounded down.
Rgb Scaled(const Rgb& c, double factor) {
  Rgb out;
  for (int ch = 0; ch < 3; ++ch) {
    const double l = LinearLight(c[ch] / 255.0) * factor;
    out[ch] = static_cast<uint8_t>(std::clamp(std::floor(SrgbOfLinear(l) * 255.0), 0.0, 255.0));
  }
  return out;
}

// The colour made just dark enough that, as the reader shows it, its
// luminance is at most `cap`.
Rgb NoBrighterThan(const Rgb& c, double cap) {
  const double light = Luminance8(c);
  Rgb out = c;
  for (double factor = light > cap ? cap / light : 1;
       Luminance8(AsShown(out)) > cap && factor > 0.01; factor *= 0.98)
    out = Scaled(c, factor);
  return out;
}

// The brightest background under text that the inks drawn there stand out
// from by kTextContrastAimed: text, titles and highlights.
double TextBackgroundCap(const Palette& master) {
  double cap = 1;
  for (const uint8_t ink : {kTextColour, kTitleColour, kHighlightColour}) {
    const Rgb rgb{Eight(master[3 * ink]), Eight(master[3 * ink + 1]), Eight(master[3 * ink + 2])};
    cap = std::min(cap, (Luminance8(rgb) + 0.05) / kTextContrastAimed - 0.05);
  }
  return cap;
}

// Darkens the pixels under the reader's text to at most `cap`: all of them
// alike, so that most keep their differences, and the brightest twentieth
// further where they are still too bright. Returns the share of all pixels
// changed.
double DarkenUnderText(std::vector<Rgb>& rgb, double cap) {
  std::vector<double> lights;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (UnderReaderText(x, y)) lights.push_back(Luminance8(rgb[std::size_t(y) * kWidth + x]));
  if (lights.empty()) return 0;
  std::vector<double> sorted = lights;
  const auto at95 = sorted.begin() + static_cast<std::ptrdiff_t>(sorted.size() * 95 / 100);
  std::nth_element(sorted.begin(), at95, sorted.end());
  const double overall = *at95 > cap ? cap / *at95 : 1;
  std::size_t changed = 0, next = 0;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) {
      if (!UnderReaderText(x, y)) continue;
      Rgb& c = rgb[std::size_t(y) * kWidth + x];
      const double light = lights[next++];
      const double factor = std::min(overall, light > 0 ? cap / light : 1.0);
      if (factor >= 1) continue;
      c = Scaled(c, factor);
      ++changed;
    }
  return static_cast<double>(changed) / (kWidth * kHeight);
}

// The colour map with the reader's own colours: the slots it draws with as
// chosen above, the ones it fills itself as it fills them.
std::array<uint8_t, 768> ReaderColourMap() {
  std::array<uint8_t, 768> map{};
  const Palette fixed = BuildMasterPalette(std::vector<uint8_t>(768, 0));
  for (unsigned i = 0; i < 256; ++i)
    if (!IsMapSlot(i))
      for (int ch = 0; ch < 3; ++ch) map[3 * i + ch] = Eight(fixed[3 * i + ch]);
  for (const OwnSlot& s : kOwnSlots) {
    map[3 * s.slot] = Eight(s.r);
    map[3 * s.slot + 1] = Eight(s.g);
    map[3 * s.slot + 2] = Eight(s.b);
  }
  return map;
}

std::optional<ReaderBackground> Attempt(const PngImage& picture, double cap) {
  ReaderBackground out;
  out.colourMap = ReaderColourMap();
  std::vector<Rgb> rgb = picture.rgb;
  out.darkened = DarkenUnderText(rgb, cap);
  const std::vector<uint8_t> slots = FreeSlots();
  IndexedImage reduced = ReduceColours(kWidth, kHeight, rgb, slots.size());
  // A colour shared by pixels under text and elsewhere may have come out
  // brighter than those under text may be.
  std::vector<bool> underText(256, false);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      if (UnderReaderText(x, y)) underText[reduced.pixels[std::size_t(y) * kWidth + x]] = true;
  out.pixels.resize(reduced.pixels.size());
  for (std::size_t i = 0; i < reduced.pixels.size(); ++i) out.pixels[i] = slots[reduced.pixels[i]];
  for (std::size_t i = 0; i < slots.size(); ++i) {
    Rgb c{reduced.palette[3 * i], reduced.palette[3 * i + 1], reduced.palette[3 * i + 2]};
    if (underText[i]) c = NoBrighterThan(c, cap);
    std::copy(c.begin(), c.end(), out.colourMap.begin() + 3 * slots[i]);
  }
  std::vector<bool> used(slots.size(), false);
  for (uint8_t p : reduced.pixels) used[p] = true;
  out.colours = static_cast<std::size_t>(std::count(used.begin(), used.end(), true));
  // The builder's own measure decides.
  const Palette master = BuildMasterPalette(out.colourMap);
  for (const ContrastFinding& f : MeasureContrasts(master, out.pixels))
    if (f.contrast < (f.text ? kLowTextContrast : kLowShapeContrast)) return std::nullopt;
  return out;
}

// How issue.txt names the written background: its path inside the nearest
// folder above it that holds an issue.txt (the source folder it was made for).
std::optional<std::string> NameInIssueList(const std::string& written) {
  namespace fs = std::filesystem;
  std::error_code ec;
  const fs::path file = fs::absolute(written, ec).lexically_normal();
  if (ec) return std::nullopt;
  for (fs::path folder = file.parent_path(); !folder.empty(); folder = folder.parent_path()) {
    if (fs::is_regular_file(folder / "issue.txt", ec))
      return file.lexically_relative(folder).generic_string();
    if (folder == folder.root_path()) break;
  }
  return std::nullopt;
}

}  // namespace

std::optional<ReaderBackground> MakeReaderBackground(const PngImage& picture, std::string& error) {
  if (picture.width != kWidth || picture.height != kHeight) {
    error = "is " + std::to_string(picture.width) + "x" + std::to_string(picture.height) +
            ", not 640x480: scale or crop it to the screen's size first";
    return std::nullopt;
  }
  double cap = TextBackgroundCap(BuildMasterPalette(ReaderColourMap()));
  for (int attempt = 0; attempt < 4; ++attempt, cap *= 0.8)
    if (auto made = Attempt(picture, cap)) return made;
  error = "could not be made readable";  // the inks above stand out from any dark enough colour
  return std::nullopt;
}

int BackgroundCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
  if (args.size() != 3) {
    err << "usage: zpissue background IN.png OUT.png\n";
    return 2;
  }
  std::string error;
  const auto picture = ReadPng(args[1], error);
  if (!picture) {
    err << "zpissue: " << args[1] << ": " << error << "\n";
    return 1;
  }
  const auto background = MakeReaderBackground(*picture, error);
  if (!background) {
    err << "zpissue: " << args[1] << ": " << error << "\n";
    return 1;
  }
  if (!front::WriteIndexedPng(args[2], kWidth, kHeight, background->pixels,
                              background->colourMap)) {
    err << "zpissue: " << args[2] << ": cannot be written (a full disk, or not a plain file)\n";
    return 1;
  }
  char figures[160];
  std::snprintf(figures, sizeof figures,
                "%zu colours in the slots the reader leaves free, %.0f%% of the pixels darkened "
                "under the reader's text",
                background->colours, 100 * background->darkened);
  out << args[2] << ": " << figures << "; ";
  if (const auto name = NameInIssueList(args[2])) {
    out << "name it with 'background | " << *name << "' in issue.txt\n";
  } else {
    out << "name it in issue.txt with 'background | PATH', PATH inside the source folder\n";
  }
  return 0;
}

}  // namespace zp::issue
