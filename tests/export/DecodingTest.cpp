// Text splitting and picture decoding on hand-made bytes, damaged ones included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "implode/Encoder.h"
#include "tools/export/IssueImage.h"
#include "tools/export/MagazineText.h"
#include "tools/export/Pictures.h"

namespace zp::exporter {
namespace {

// The literal's bytes, embedded zeros included.
template <std::size_t N>
std::vector<uint8_t> Bytes(const char (&s)[N]) {
  return {s, s + N - 1};
}

TEST(MagazineText, LinesRunsAndPictureCodes) {
  // Highlight on one word, a picture code at the end of a line, the display
  // alphabet, a 0x00 taken as a line end, and text behind 0x1A ignored.
  const auto text = Bytes(
      "a \x02sz\x82p\x01 b\r\n"
      "\xE0\xE6\xE9\xF3 \xFD"
      "B\r\n"
      "x\x00\ny\r\n\x1Az\r\n");
  const auto lines = SplitArticle(text);
  ASSERT_EQ(lines.size(), 4u);
  ASSERT_EQ(lines[0].runs.size(), 3u);
  EXPECT_EQ(lines[0].runs[1].utf8, "szép");
  EXPECT_TRUE(lines[0].runs[1].highlighted);
  EXPECT_FALSE(lines[0].runs[2].highlighted);
  EXPECT_EQ(lines[1].runs[0].utf8, "BaŐu ");
  ASSERT_EQ(lines[1].pictures.size(), 1u);
  EXPECT_EQ(lines[1].pictures[0].letter, 'B');
  EXPECT_EQ(lines[1].pictures[0].lineBytes, 8u);  // seven bytes and the CR
  EXPECT_EQ(PlainText(lines), "a szép b\nBaŐu \nx\ny\n");
}

TEST(MagazineText, DamagedTextsEndCleanly) {
  // A picture code with no letter before the line end, two highlights in a
  // row (the second saves the lit colour), a last line without its line end.
  const auto lines = SplitArticle(Bytes("a\xFD\r\n\x02\x02q\x01r\r\nend"));
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_TRUE(lines[0].pictures.empty());
  ASSERT_EQ(lines[1].runs.size(), 1u);
  EXPECT_TRUE(lines[1].runs[0].highlighted);
  EXPECT_FALSE(lines[2].terminated);
  EXPECT_EQ(PlainText(lines), "a\nqr\nend");
  EXPECT_TRUE(SplitArticle(Bytes("")).empty());
  EXPECT_TRUE(SplitArticle(Bytes("\x1A")).empty());
}

TEST(MagazineText, TitlesStopAtTheirEnd) {
  EXPECT_EQ(TitleText(Bytes("Cikk \x02<b>\x01 &   \0rest")), "Cikk <b> &");
}

std::vector<uint8_t> PcxHeader(uint16_t ymax, uint16_t verticalResolution) {
  std::vector<uint8_t> pcx(128, 0);
  pcx[0] = 10;
  pcx[1] = 5;
  pcx[2] = 1;
  pcx[3] = 8;
  pcx[10] = static_cast<uint8_t>(ymax);
  pcx[11] = static_cast<uint8_t>(ymax >> 8);
  pcx[14] = static_cast<uint8_t>(verticalResolution);
  pcx[15] = static_cast<uint8_t>(verticalResolution >> 8);
  return pcx;
}

void AppendPalette(std::vector<uint8_t>& pcx) {
  pcx.push_back(0x0C);
  for (int i = 0; i < 768; ++i) pcx.push_back(static_cast<uint8_t>(i / 3));
}

TEST(PcxDecoding, RunsFillTheScreenLinearly) {
  struct Case {
    uint16_t ymax, vres;
    int width, height;
  };
  for (const Case c :
       {Case{479, 480, 640, 480}, Case{199, 0, 320, 200}, Case{479, 200, 320, 200}}) {
    auto pcx = PcxHeader(c.ymax, c.vres);
    // 0xC0 writes its value once; runs cross the row end; plain bytes.
    pcx.insert(pcx.end(), {0xC0, 7, 0xFF, 9, 0xFF, 9, 0xFF, 9, 0xFF, 9, 0xFF, 9, 0x05});
    AppendPalette(pcx);
    std::string error;
    const auto picture = DecodePcx(pcx, error);
    ASSERT_TRUE(picture) << error;
    EXPECT_EQ(picture->width, c.width);
    EXPECT_EQ(picture->height, c.height);
    EXPECT_EQ(picture->pixels[0], 7);
    EXPECT_EQ(picture->pixels[1], 9);
    EXPECT_EQ(picture->pixels[315], 9);  // 5 runs of 63
    EXPECT_EQ(picture->pixels[316], 5);
    EXPECT_EQ(picture->pixels[317], 0x0C);  // the palette is decoded as pixels too
    EXPECT_EQ(picture->colours[85], 0xFF555555u);
  }
}

TEST(PcxDecoding, DamagedPicturesHaveADefinedResult) {
  std::string error;
  // Too short for a palette.
  EXPECT_FALSE(DecodePcx(PcxHeader(479, 480), error));
  EXPECT_FALSE(error.empty());
  // Far more data than the display memory holds, ending in a lone count byte.
  auto big = PcxHeader(479, 480);
  for (int i = 0; i < 6000; ++i) big.insert(big.end(), {0xFF, 3});
  big.push_back(0xC5);
  AppendPalette(big);
  big.push_back(0xC5);
  const auto picture = DecodePcx(big, error);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->pixels.size(), 640u * 480u);
  EXPECT_EQ(picture->pixels.back(), 3);
  // Ymax 350 clears from row 349 on.
  auto ega = PcxHeader(350, 350);
  for (int i = 0; i < 6000; ++i) ega.insert(ega.end(), {0xFF, 4});
  AppendPalette(ega);
  const auto cleared = DecodePcx(ega, error);
  ASSERT_TRUE(cleared);
  EXPECT_EQ(cleared->pixels[640 * 348 + 639], 4);
  EXPECT_EQ(cleared->pixels[640 * 349], 0);
}

TEST(CelDecoding, DrawnWithTheGivenPaletteAndChecked) {
  Palette palette{};
  palette[3 * 5] = 63;
  palette[3 * 5 + 2] = 16;
  std::vector<uint8_t> cel(800 + 6, 5);
  cel[0] = 0x19;
  cel[1] = 0x91;
  cel[2] = 3;
  cel[3] = 0;
  cel[4] = 2;
  cel[5] = 0;
  std::string error;
  const auto picture = DecodeCel(cel, palette, error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width, 3);
  EXPECT_EQ(picture->height, 2);
  EXPECT_EQ(ToDisplayImage(*picture).argb[5], 0xFFFF0041u);
  cel.pop_back();  // one pixel short
  EXPECT_FALSE(DecodeCel(cel, palette, error));
  EXPECT_FALSE(DecodeCel(std::vector<uint8_t>(100), palette, error));
  std::vector<uint8_t> empty(800, 0);  // 0 x 0
  EXPECT_FALSE(DecodeCel(empty, palette, error));
}

TEST(BackgroundDecoding, CutShortIsAnError) {
  std::vector<uint8_t> archive(10 + 824 + 640 * 480, 2);
  Palette palette{};
  std::string error;
  EXPECT_TRUE(DecodeBackground(archive, 10, palette, error));
  EXPECT_FALSE(DecodeBackground(archive, 11, palette, error));
  EXPECT_FALSE(DecodeBackground(archive, 0xFFFFFFF0u, palette, error));
}

TEST(ItemDecoding, StopsAtTheSizeLimitAndOutsideTheArchive) {
  const std::vector<uint8_t> zeros(kMaxDecodedItem + 1, 0);
  const auto stream = implode::Implode(zeros, implode::LiteralMode::Binary);
  std::vector<uint8_t> out;
  std::string error;
  EXPECT_FALSE(DecodeItem(stream, 0, out, error));
  EXPECT_NE(error.find("more than"), std::string::npos);
  EXPECT_TRUE(out.empty());
  EXPECT_FALSE(DecodeItem(stream, static_cast<uint32_t>(stream.size()), out, error));
  const auto small = implode::Implode(Bytes("abc"), implode::LiteralMode::Ascii);
  EXPECT_TRUE(DecodeItem(small, 0, out, error));
  EXPECT_EQ(out, Bytes("abc"));
}

}  // namespace
}  // namespace zp::exporter
