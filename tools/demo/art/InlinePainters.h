// The painters of the inline pictures, one for each picture of the issue.
#pragma once

#include "tools/demo/art/Raster.h"

namespace zp::demo::art {

// Game reviews.
RgbImage PaintIronRooster(int w, int h);
RgbImage PaintHexCampaignMap(int w, int h);
RgbImage PaintCaveLeap(int w, int h);
RgbImage PaintVortexExit(int w, int h);
RgbImage PaintFogCastle(int w, int h);
RgbImage PaintTrebuchet(int w, int h);
RgbImage PaintStationDay(int w, int h);
RgbImage PaintStationNight(int w, int h);
RgbImage PaintThiefRooftops(int w, int h);
RgbImage PaintTreasureChest(int w, int h);
// Demo reviews.
RgbImage PaintDemoSunrise(int w, int h);
RgbImage PaintLitGlobe(int w, int h);
RgbImage PaintFireGrid(int w, int h);
RgbImage PaintBurningLetters(int w, int h);
RgbImage PaintTesseract(int w, int h);
RgbImage PaintWavyLetters(int w, int h);
RgbImage PaintSnail(int w, int h);
RgbImage PaintRipples(int w, int h);
// Programming and hardware.
RgbImage PaintVgaCard(int w, int h);
RgbImage PaintDacColours(int w, int h);
RgbImage PaintShadedCube(int w, int h);
RgbImage PaintWireCube(int w, int h);
RgbImage PaintDesktop486(int w, int h);
RgbImage PaintProcessor486(int w, int h);
RgbImage PaintSoundCard(int w, int h);
RgbImage PaintSpeakers(int w, int h);
// Music, interviews and humour.
RgbImage PaintTrackerPattern(int w, int h);
RgbImage PaintChannelScopes(int w, int h);
RgbImage PaintSynthesizer(int w, int h);
RgbImage PaintHeadphones(int w, int h);
RgbImage PaintModem(int w, int h);
RgbImage PaintBbsLogin(int w, int h);
RgbImage PaintPixelSprite(int w, int h);
RgbImage PaintArtistPalette(int w, int h);
RgbImage PaintSmilingComputer(int w, int h);
RgbImage PaintComputerGhost(int w, int h);
RgbImage PaintSpeechBubbles(int w, int h);
RgbImage PaintLaughingFace(int w, int h);

}  // namespace zp::demo::art
