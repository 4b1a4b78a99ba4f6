// Synthesised instruments for the demo tunes: pitched voices whose C-4 is
// middle C (one cycle of 64 samples at 16,744 Hz) with their envelopes baked
// in and a loop over the sustain, and unlooped drums.
#pragma once

#include <optional>
#include <string_view>

#include "tools/demo/music/S3mWriter.h"

namespace zp::demo::music {

// Kinds: pulse, pluck, pad, bass, flute, bell, softbass, kick, snare, brush,
// hat, openhat, shaker, crash. nullopt for an unknown kind.
std::optional<Sample> MakeInstrument(std::string_view kind);

}  // namespace zp::demo::music
