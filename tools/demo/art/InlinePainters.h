// The painters of the inline pictures, one for each picture of the issue.
#pragma once

#include "tools/demo/art/Sketch.h"

namespace zp::demo::art {

// Game reviews.
void PaintIronRooster(Sketch& s);
// Every painter here takes a Sketch and nothing else, so its address fits the paint field of the
// table in InlinePictures.cpp; one with other parameters could not be listed there.
void PaintHexCampaignMap(Sketch& s);
void PaintCaveLeap(Sketch& s);
void PaintVortexExit(Sketch& s);
void PaintFogCastle(Sketch& s);
void PaintTrebuchet(Sketch& s);
void PaintStationDay(Sketch& s);
void PaintStationNight(Sketch& s);
void PaintThiefRooftops(Sketch& s);
void PaintTreasureChest(Sketch& s);
// Demo reviews.
void PaintDemoSunrise(Sketch& s);
void PaintLitGlobe(Sketch& s);
void PaintFireGrid(Sketch& s);
void PaintBurningLetters(Sketch& s);
void PaintTesseract(Sketch& s);
void PaintWavyLetters(Sketch& s);
void PaintSnail(Sketch& s);
void PaintRipples(Sketch& s);
// Programming and hardware.
void PaintVgaCard(Sketch& s);
void PaintDacColours(Sketch& s);
void PaintShadedCube(Sketch& s);
void PaintWireCube(Sketch& s);
void PaintDesktop486(Sketch& s);
void PaintProcessor486(Sketch& s);
void PaintSoundCard(Sketch& s);
void PaintSpeakers(Sketch& s);
// Music, interviews and humour.
void PaintTrackerPattern(Sketch& s);
void PaintChannelScopes(Sketch& s);
// Leaves out the black key after white keys 2 and 6 of each seven, counted from 0, so the 22 white
// keys get 15 black ones.
void PaintSynthesizer(Sketch& s);
void PaintHeadphones(Sketch& s);
void PaintModem(Sketch& s);
void PaintBbsLogin(Sketch& s);
// Cells are 0.088 of the height, their width scaled by height over width to stay square: at 128 by
// 96, about 8.4 pixels each way.
void PaintPixelSprite(Sketch& s);
void PaintArtistPalette(Sketch& s);
void PaintSmilingComputer(Sketch& s);
void PaintComputerGhost(Sketch& s);
void PaintSpeechBubbles(Sketch& s);
void PaintLaughingFace(Sketch& s);

}  // namespace zp::demo::art
