// The notation of the demo issue's two tunes (see Score.h).
#pragma once

namespace zp::demo::music {

extern const char* const kTune1;  // "Villanás": bright synth-pop in A minor
extern const char* const kTune2;  // "Ködös hajnal": a calm half-time piece in D major

}  // namespace zp::demo::music
