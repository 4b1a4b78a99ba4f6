// The scores of the demo issue's two tunes, music/tune1.score and
// music/tune2.score, built into the program (notation in Score.h).
#pragma once

namespace zp::demo::music {

extern const char* const kTune1;  // "Villanás": bright synth-pop in A minor
extern const char* const kTune2;  // "Ködös hajnal": a calm half-time piece in D major

}  // namespace zp::demo::music
