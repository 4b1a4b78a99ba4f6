// Procedural painters for the demo's pictures. Each returns an RGB canvas of
// the given size; the same arguments always give the same picture.
#pragma once

#include "tools/demo/art/Raster.h"

namespace zp::demo::art {

// Abstract effects.
RgbImage PaintPlasma(int w, int h);
RgbImage PaintInterference(int w, int h);
RgbImage PaintLavaLamp(int w, int h);
RgbImage PaintTunnel(int w, int h);
// Fractals and space.
RgbImage PaintMandelbrot(int w, int h);
RgbImage PaintJulia(int w, int h);
RgbImage PaintGalaxy(int w, int h);
RgbImage PaintPlanet(int w, int h);
// Landscapes.
RgbImage PaintTerrain(int w, int h);
RgbImage PaintMountains(int w, int h);
RgbImage PaintDesert(int w, int h);
RgbImage PaintSeaSunset(int w, int h);
RgbImage PaintRetroSunset(int w, int h);
// Lettering and ornament.
RgbImage PaintLetters(int w, int h);
RgbImage PaintChromeLogo(int w, int h);
RgbImage PaintMosaic(int w, int h);
// Start-up pictures.
RgbImage PaintIntroLogo(int w, int h);
RgbImage PaintTitlePage(int w, int h);

// Shared pieces.
void PaintSky(RgbImage& img, int horizon, Colour top, Colour middle, Colour bottom);
void PaintStars(RgbImage& img, uint64_t seed, int count, int maxY);
void PaintGlow(RgbImage& img, float cx, float cy, float radius, Colour colour, float strength);

}  // namespace zp::demo::art
