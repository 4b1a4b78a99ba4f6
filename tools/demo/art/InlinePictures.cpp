/*
 * Keeps the table of the issue's inline pictures and turns any of them into bytes for the reader's
 * palette. The table is grouped by article; InlineRecipes flattens it once into a list of recipes,
 * giving each a file name worked out from its place in the table. PaintInline then takes one
 * recipe, runs its painter on a new Sketch of the recipe's size and maps the result to the
 * palette. The two share no state but the recipe, so pictures can be painted in any order and one
 * at a time.
 */
#include "tools/demo/art/InlinePictures.h"

#include <cstdio>
#include <initializer_list>
#include <utility>

#include "tools/demo/art/InlinePainters.h"
#include "tools/demo/art/ReaderPalette.h"

namespace zp::demo::art {

namespace {

// One picture as the table states it; the article's title and the file name are added when the
// recipe is built.
struct Picture {
  const char* subject;
  int width;
  int height;
  // Called with a Sketch already made at width by height, so a painter reads its size from there
  // and not from this table.
  InlinePainter paint;
  // Doesn't affect the painting itself; it is handed to the palette mapping afterwards.
  bool dither;
};

// The place of an entry in kArticles sets its file number, so inserting or moving one renames the
// files of the articles after it.
struct IllustratedArticle {
  const char* title;
  Picture a, b;
};

// Each illustrated article's two pictures, A then B, in the contents' order;
// every picture is a painting of its own.
// clang-format off
constexpr IllustratedArticle kArticles[] = {
    {"Vaskakas",
     {"the iron rooster war machine firing its cannon on the battlefield", 200, 120, PaintIronRooster, true},
     {"the campaign map: hex fields, a river and the two armies' counters", 128, 96, PaintHexCampaignMap, false}},
    {"Örvényfutár",
     {"the runner leaping across the cave, firing at a bat, a waterfall behind", 144, 96, PaintCaveLeap, false},
     {"the level's end: the swirling vortex that takes the runner on", 160, 100, PaintVortexExit, true}},
    {"Ködvár Ostroma",
     {"the Fog Castle on its rock, mist around its feet", 200, 120, PaintFogCastle, true},
     {"the besiegers' trebuchet with a stone in its sling", 112, 84, PaintTrebuchet, false}},
    {"Űrgyalu 2",
     {"the hero jumping between the space station's platforms, collecting stars, by day", 320, 200, PaintStationDay, false},
     {"the same level at night, when other creatures come out", 96, 96, PaintStationNight, false}},
    {"Kalandor Kálmán",
     {"Kálmán, the young thief, on the town's roofs at night, the status bar below", 180, 110, PaintThiefRooftops, false},
     {"the treasure chest full of gold in the cave", 100, 75, PaintTreasureChest, false}},
    {"Ébredés",
     {"the opening scene: sunrise over the sea under the demo's name", 160, 100, PaintDemoSunrise, true},
     {"the spinning globe with its map, lit by a light circling it", 120, 80, PaintLitGlobe, true}},
    {"Lángoló Rácsok",
     {"the fire effect burning over a glowing grid", 180, 110, PaintFireGrid, true},
     {"the fire burning along the letters' outlines", 128, 64, PaintBurningLetters, false}},
    {"Ötödik Dimenzió",
     {"the slowly turning white wireframe of a tesseract", 140, 100, PaintTesseract, false},
     {"the demo's lettering waving across in changing colours over purple fog", 128, 96, PaintWavyLetters, false}},
    {"Csigaház",
     {"the demo's golden snail, its shell a spiral of chambers", 160, 96, PaintSnail, false},
     {"the opening: circular waves spreading from a single point", 112, 84, PaintRipples, true}},
    {"A VGA regiszterei",
     {"a VGA card: its video chip, memory and the monitor socket", 200, 100, PaintVgaCard, false},
     {"the DAC's 256 colours while the reader runs, sixteen by sixteen", 96, 96, PaintDacColours, false}},
    {"Forgó kocka valós időben",
     {"the turning cube, flat-shaded", 120, 90, PaintShadedCube, false},
     {"the same cube as a wireframe, hidden edges dimmed", 96, 72, PaintWireCube, false}},
    {"Turbó Teknős 486 teszt",
     {"the Turbó Teknős desktop: turbo button, 33 MHz display, floppy drives", 200, 130, PaintDesktop486, false},
     {"its 486 processor: the ceramic square and its gold pins", 80, 80, PaintProcessor486, false}},
    {"Hangkürt 16: kipróbáltuk",
     {"the Hangkürt 16 sound card: chips, speaker and microphone jacks, joystick port", 180, 90, PaintSoundCard, false},
     {"the pair of speakers that comes with the card", 112, 84, PaintSpeakers, false}},
    {"A hónap modulja",
     {"the module in the tracker: the pattern's note columns", 200, 120, PaintTrackerPattern, false},
     {"the four channels' oscilloscopes while it plays", 128, 64, PaintChannelScopes, false}},
    {"Beszélgetés egy zenésszel",
     {"the musician's synthesizer, its knobs and keys", 180, 80, PaintSynthesizer, false},
     {"his headphones lying on a page of music", 96, 72, PaintHeadphones, false}},
    {"Egy BBS üzemeltetője",
     {"the sysop's 2400 modem with its lamps lit, the telephone beside it", 160, 90, PaintModem, false},
     {"the BBS's login screen on the sysop's monitor", 128, 96, PaintBbsLogin, false}},
    {"Grafikus a képernyő mögött",
     {"pixel art in the making: an enlarged dragon sprite under the pointer", 128, 96, PaintPixelSprite, false},
     {"the painter's palette with its colours and two brushes", 112, 84, PaintArtistPalette, false}},
    {"A számítógép lelke",
     {"the computer smiling from its screen", 140, 100, PaintSmilingComputer, false},
     {"the machine's soul: a little ghost with a halo rising out of it", 96, 96, PaintComputerGhost, false}},
    {"Aranyköpések",
     {"two golden speech bubbles laughing at each other", 140, 90, PaintSpeechBubbles, false},
     {"a face laughing until it cries", 80, 80, PaintLaughingFace, false}},
};
// clang-format on

}  // namespace

// The list is built on the first call and kept until the program ends, so the returned reference
// stays good and later calls cost nothing. Recipes come in pairs: the article at index k, from 0,
// has its pictures at 2k and 2k + 1.
const std::vector<InlineRecipe>& InlineRecipes() {
  static const std::vector<InlineRecipe> recipes = [] {
    // Picture A of the k-th article is inline/celKKa.cel, picture B celKKb.cel.
    std::vector<InlineRecipe> out;
    // Raised before use, so the first article gets 01 and the last of the 19 gets 19.
    int number = 0;
    for (const IllustratedArticle& article : kArticles) {
      ++number;
      // The pairs hold copies of the two pictures, which is cheap: the text is literals behind
      // pointers and outlives the loop.
      for (const auto& [picture, letter] : {std::pair{article.a, 'a'}, std::pair{article.b, 'b'}}) {
        // A name such as inline/cel01a.cel takes 17 characters and the closing zero, well within
        // 32.
        char file[32];
        std::snprintf(file, sizeof file, "inline/cel%02d%c.cel", number, letter);
        // Values are matched by position, so their order here has to follow InlineRecipe.
        out.push_back({article.title, picture.subject, file, picture.width, picture.height,
                       picture.paint, picture.dither});
      }
    }
    return out;
  }();
  return recipes;
}

// Needs a recipe with its painter set, as those from InlineRecipes are.
std::vector<uint8_t> PaintInline(const InlineRecipe& recipe) {
  // Every entry of the reader's palette but the first.
  std::vector<uint8_t> entries;
  // The counter is an int because a uint8_t would wrap from 255 to 0 and the loop would never end.
  // Entries 1 to 255 are offered to the mapping.
  for (int i = 1; i < 256; ++i) entries.push_back(static_cast<uint8_t>(i));
  // A new Sketch for each call, so nothing of an earlier picture carries over.
  Sketch scene(recipe.width, recipe.height);
  recipe.paint(scene);
  // Take comes after the painter has run, since it hands over the finished image; the scene is not
  // used again.
  return MapToReaderPalette(scene.Take(), entries, recipe.dither);
}

}  // namespace zp::demo::art
