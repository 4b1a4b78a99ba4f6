// The demo issue's pictures: contents list, start-up pictures, inline
// pictures and the background, written into an issue source folder.
#include <filesystem>
#include <stdexcept>

#include "machine/WholeFile.h"
#include "tools/demo/DemoAssets.h"
#include "tools/demo/art/Background.h"
#include "tools/demo/art/Formats.h"
#include "tools/demo/art/InlinePictures.h"
#include "tools/demo/art/Painters.h"
#include "tools/demo/art/ReaderPalette.h"

namespace zp::demo {

namespace {

using Painter = art::RgbImage (*)(int, int);

// One row of the table behind both the picture list and the drawn files, so a change made here
// reaches both.
struct PictureRecipe {
  // Path below the issue source folder; WriteDemoArt appends it to srcDir.
  const char* file;
  const char* title;
  int width;
  int height;
  // Called with this row's width and height, so the painter is asked for the same size that
  // DemoPictures reports.
  Painter paint;
};

const std::vector<PictureRecipe>& PictureRecipes() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<PictureRecipe> recipes = {
      {"pictures/pic01.pcx", "Plazmaálom", 640, 480, art::PaintPlasma},
      {"pictures/pic02.pcx", "Fraktál-völgy", 640, 480, art::PaintTerrain},
      {"pictures/pic03.pcx", "Mandelbrot-kert", 640, 480, art::PaintMandelbrot},
      {"pictures/pic04.pcx", "Júlia fényei", 640, 480, art::PaintJulia},
      {"pictures/pic05.pcx", "Végtelen alagút", 640, 480, art::PaintTunnel},
      {"pictures/pic06.pcx", "Hajnal a hegyek felett", 640, 480, art::PaintMountains},
      {"pictures/pic07.pcx", "Sivatagi éjszaka", 640, 480, art::PaintDesert},
      {"pictures/pic08.pcx", "Naplemente a tengeren", 640, 480, art::PaintSeaSunset},
      {"pictures/pic09.pcx", "Üvegmozaik", 640, 480, art::PaintMosaic},
      {"pictures/pic10.pcx", "Kék bolygó", 640, 480, art::PaintPlanet},
      {"pictures/pic11.pcx", "Spirálgalaxis", 640, 480, art::PaintGalaxy},
      {"pictures/pic12.pcx", "Betűk tánca", 640, 480, art::PaintLetters},
      {"pictures/pic13.pcx", "Krómlogó", 640, 480, art::PaintChromeLogo},
      {"pictures/pic14.pcx", "Hullámzó interferencia", 640, 480, art::PaintInterference},
      {"pictures/pic15.pcx", "Lávalámpa", 640, 480, art::PaintLavaLamp},
      {"pictures/pic16.pcx", "Retró naplemente", 320, 200, art::PaintRetroSunset},
  };
  return recipes;
}

// Creates missing parent folders before writing. A failure in either step throws, which ends
// WriteDemoArt at that file and leaves the earlier ones in place.
void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  if (!machine::ReplaceWholeFile(path, bytes))
    throw std::runtime_error("cannot write " + path.string());
}

// EncodePcx takes palette indices, so the RGB picture goes through Quantize first; its palette
// travels inside the file.
void WritePcx(const std::filesystem::path& path, const art::RgbImage& image) {
  WriteFile(path, art::EncodePcx(art::Quantize(image)));
}

}  // namespace

// Lists the pictures in table order without painting them. The two start-up pictures are not in
// the table and so do not appear here.
std::vector<PictureAsset> DemoPictures() {
  std::vector<PictureAsset> out;
  for (const PictureRecipe& r : PictureRecipes())
    out.push_back({r.file, r.title, r.width, r.height});
  return out;
}

// Copies from the same InlineRecipes that WriteDemoArt draws from, so the list and the files cover
// the same pictures.
std::vector<InlineAsset> DemoInlinePictures() {
  std::vector<InlineAsset> out;
  for (const art::InlineRecipe& r : art::InlineRecipes())
    out.push_back({r.article, r.subject, r.file, r.width, r.height});
  return out;
}

void WriteDemoArt(const std::filesystem::path& srcDir) {
  for (const PictureRecipe& r : PictureRecipes())
    WritePcx(srcDir / r.file, r.paint(r.width, r.height));
  WritePcx(srcDir / "pictures/start1.pcx", art::PaintIntroLogo(640, 480));
  WritePcx(srcDir / "pictures/start2.pcx", art::PaintTitlePage(640, 480));
  // Fetched once and stored in each CEL, with the 6-bit components EncodeCel expects.
  const std::array<uint8_t, 768> palette = art::ReaderPalette();
  for (const art::InlineRecipe& r : art::InlineRecipes())
    WriteFile(srcDir / r.file, art::EncodeCel(r.width, r.height, art::PaintInline(r), palette));
  // EncodeIffPbm writes a fixed 640 x 480 header, which matches the size PaintBackground returns.
  // This colour map has 8-bit components, unlike the CEL palette.
  WriteFile(srcDir / "background.iff",
            art::EncodeIffPbm(art::PaintBackground(), art::BackgroundColourMap()));
}

}  // namespace zp::demo
