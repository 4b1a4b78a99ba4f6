// Compiles the demo tunes' text notation into an S3M module.
//
// One statement a line, '#' starts a comment. Rows are sixteenth notes, a
// pattern has 64 (four bars of 4/4).
//
//   title TEXT                     module title
//   channels N                     channels in use (at most 16)
//   pan P...                       panning 0 (left) - 15 (right) per channel
//   instrument NAME KIND VOLUME    a synthesised instrument (see Synth.h)
//   groove NAME ... end            drum lines shared by patterns
//   pattern NAME ... end           one pattern:
//     chords C/ROWS ...            chord changes; C is a root (A-G, # or b)
//                                  and a quality: m 7 m7 maj7 sus2 sus4 dim add9
//     groove NAME                  the groove's drum lines
//     drum INST CH VOL "x.o.X..."  one hit per character, repeated over the
//                                  pattern: x hit, X accent, o soft, . rest
//     hit INST CH VOL ROW...       single hits
//     pad INST VOL CH...           the chord held on the channels, struck at
//                                  every chord change
//     tones INST CH OCT VOL "..."  chord tones in rhythm: 1 3 5 7 root, third,
//                                  fifth, seventh; 8 or o root an octave up; 9 the
//                                  ninth; - cut; . rest
//     melody INST CH VOL VIB [echo CH ROWS VOL]
//                                  a melody; the lines below it that start
//     | E5/4 C5/2 r/2 -/4 ...      with '|' hold notes NOTE/ROWS, r (rest) or
//                                  - (held); a note of 6 rows or more gets
//                                  vibrato VIB (hex, 00 none) after 3 rows;
//                                  an echo repeats it later on another channel
//     effect CH ROW LETTER HEX     a raw effect
//   order NAME...                  the song
#pragma once

#include <string_view>

#include "tools/demo/music/S3mWriter.h"

namespace zp::demo::music {

// Throws std::runtime_error naming the line on a mistake in the text.
Module CompileScore(std::string_view text);

}  // namespace zp::demo::music
