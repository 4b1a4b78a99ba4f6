#include "tools/demo/art/InlinePictures.h"

#include "tools/demo/art/InlinePainters.h"
#include "tools/demo/art/ReaderPalette.h"

namespace zp::demo::art {

const std::vector<InlineRecipe>& InlineRecipes() {
  // Each illustrated article's two pictures, A then B, in the contents'
  // order; every picture is a painting of its own.
  static const std::vector<InlineRecipe> recipes = {
      {"Vaskakas", "the iron rooster war machine firing its cannon on the battlefield", "inline/cel01a.cel", 200, 120,
       PaintIronRooster, true},
      {"Vaskakas", "the campaign map: hex fields, a river and the two armies' counters", "inline/cel01b.cel", 128, 96,
       PaintHexCampaignMap, false},
      {"Örvényfutár", "the runner leaping across the cave, firing at a bat, a waterfall behind", "inline/cel02a.cel",
       144, 96, PaintCaveLeap, false},
      {"Örvényfutár", "the level's end: the swirling vortex that takes the runner on", "inline/cel02b.cel", 160, 100,
       PaintVortexExit, true},
      {"Ködvár Ostroma", "the Fog Castle on its rock, mist around its feet", "inline/cel03a.cel", 200, 120,
       PaintFogCastle, true},
      {"Ködvár Ostroma", "the besiegers' trebuchet with a stone in its sling", "inline/cel03b.cel", 112, 84,
       PaintTrebuchet, false},
      {"Űrgyalu 2", "the hero jumping between the space station's platforms, collecting stars, by day",
       "inline/cel04a.cel", 320, 200, PaintStationDay, false},
      {"Űrgyalu 2", "the same level at night, when other creatures come out", "inline/cel04b.cel", 96, 96,
       PaintStationNight, false},
      {"Kalandor Kálmán", "Kálmán, the young thief, on the town's roofs at night, the status bar below",
       "inline/cel05a.cel", 180, 110, PaintThiefRooftops, false},
      {"Kalandor Kálmán", "the treasure chest full of gold in the cave", "inline/cel05b.cel", 100, 75,
       PaintTreasureChest, false},
      {"Ébredés", "the opening scene: sunrise over the sea under the demo's name", "inline/cel06a.cel", 160, 100,
       PaintDemoSunrise, true},
      {"Ébredés", "the spinning globe with its map, lit by a light circling it", "inline/cel06b.cel", 120, 80,
       PaintLitGlobe, true},
      {"Lángoló Rácsok", "the fire effect burning over a glowing grid", "inline/cel07a.cel", 180, 110, PaintFireGrid,
       true},
      {"Lángoló Rácsok", "the fire burning along the letters' outlines", "inline/cel07b.cel", 128, 64,
       PaintBurningLetters, false},
      {"Ötödik Dimenzió", "the slowly turning white wireframe of a tesseract", "inline/cel08a.cel", 140, 100,
       PaintTesseract, false},
      {"Ötödik Dimenzió", "the demo's lettering waving across in changing colours over purple fog",
       "inline/cel08b.cel", 128, 96, PaintWavyLetters, false},
      {"Csigaház", "the demo's golden snail, its shell a spiral of chambers", "inline/cel09a.cel", 160, 96, PaintSnail,
       false},
      {"Csigaház", "the opening: circular waves spreading from a single point", "inline/cel09b.cel", 112, 84,
       PaintRipples, true},
      {"A VGA regiszterei", "a VGA card: its video chip, memory and the monitor socket", "inline/cel10a.cel", 200,
       100, PaintVgaCard, false},
      {"A VGA regiszterei", "the DAC's 256 colours while the reader runs, sixteen by sixteen", "inline/cel10b.cel",
       96, 96, PaintDacColours, false},
      {"Forgó kocka valós időben", "the turning cube, flat-shaded", "inline/cel11a.cel", 120, 90, PaintShadedCube,
       false},
      {"Forgó kocka valós időben", "the same cube as a wireframe, hidden edges dimmed", "inline/cel11b.cel", 96, 72,
       PaintWireCube, false},
      {"Turbó Teknős 486 teszt", "the Turbó Teknős desktop: turbo button, 33 MHz display, floppy drives",
       "inline/cel12a.cel", 200, 130, PaintDesktop486, false},
      {"Turbó Teknős 486 teszt", "its 486 processor: the ceramic square and its gold pins", "inline/cel12b.cel", 80,
       80, PaintProcessor486, false},
      {"Hangkürt 16: kipróbáltuk", "the Hangkürt 16 sound card: chips, speaker and microphone jacks, joystick port", "inline/cel13a.cel", 180,
       90, PaintSoundCard, false},
      {"Hangkürt 16: kipróbáltuk", "the pair of speakers that comes with the card", "inline/cel13b.cel", 112, 84,
       PaintSpeakers, false},
      {"A hónap modulja", "the module in the tracker: the pattern's note columns", "inline/cel14a.cel", 200, 120,
       PaintTrackerPattern, false},
      {"A hónap modulja", "the four channels' oscilloscopes while it plays", "inline/cel14b.cel", 128, 64,
       PaintChannelScopes, false},
      {"Beszélgetés egy zenésszel", "the musician's synthesizer, its knobs and keys", "inline/cel15a.cel", 180, 80,
       PaintSynthesizer, false},
      {"Beszélgetés egy zenésszel", "his headphones lying on a page of music", "inline/cel15b.cel", 96, 72,
       PaintHeadphones, false},
      {"Egy BBS üzemeltetője", "the sysop's 2400 modem with its lamps lit, the telephone beside it",
       "inline/cel16a.cel", 160, 90, PaintModem, false},
      {"Egy BBS üzemeltetője", "the BBS's login screen on the sysop's monitor", "inline/cel16b.cel", 128, 96,
       PaintBbsLogin, false},
      {"Grafikus a képernyő mögött", "pixel art in the making: an enlarged dragon sprite under the pointer",
       "inline/cel17a.cel", 128, 96, PaintPixelSprite, false},
      {"Grafikus a képernyő mögött", "the painter's palette with its colours and two brushes", "inline/cel17b.cel",
       112, 84, PaintArtistPalette, false},
      {"A számítógép lelke", "the computer smiling from its screen", "inline/cel18a.cel", 140, 100,
       PaintSmilingComputer, false},
      {"A számítógép lelke", "the machine's soul: a little ghost with a halo rising out of it", "inline/cel18b.cel", 96,
       96, PaintComputerGhost, false},
      {"Aranyköpések", "two golden speech bubbles laughing at each other", "inline/cel19a.cel", 140, 90,
       PaintSpeechBubbles, false},
      {"Aranyköpések", "a face laughing until it cries", "inline/cel19b.cel", 80, 80, PaintLaughingFace, false},
  };
  return recipes;
}

std::vector<uint8_t> PaintInline(const InlineRecipe& recipe) {
  // Every entry of the reader's palette but the first.
  std::vector<uint8_t> entries;
  for (int i = 1; i < 256; ++i) entries.push_back(static_cast<uint8_t>(i));
  Sketch scene(recipe.width, recipe.height);
  recipe.paint(scene);
  return MapToReaderPalette(scene.Take(), entries, recipe.dither);
}

}  // namespace zp::demo::art
