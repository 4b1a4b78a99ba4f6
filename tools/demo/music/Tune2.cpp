/*
 * Holds the second tune's score as text, laid out like the first: head, grooves, patterns, order.
 * The channels follow the names above the pan line, counted from 0: flute 0, bell 1, pad 2 to 4,
 * bass 5, drums 6 to 9, echo 10. In bridge the bell takes the melody on the flute's channel 0
 * while its tones line stays on 1. The order fills 11 places from 8 patterns; a1, b1 and b2 come
 * twice.
 */
#include "tools/demo/music/Tunes.h"

namespace zp::demo::music {

// Four chords of 16 make the 64 of a pattern, and a melody line fills one chord, as F#5/8 E5/4
// D5/4 does over D/16. The groove slowfill is slow written out twice, 64 characters for kick and
// brush instead of 32, with only the last eight brush steps changed; an edit to the beat of one
// belongs in the other too.
const char* const kTune2 = R"tune(
title Kodos hajnal
channels 11
#   flute bell pad pad pad bass kick brush shaker crash echo
pan 6     10   3   8   12  7    7    6     11     4     12

instrument flute  flute    48
instrument bell   bell     40
instrument pad    softpad  40
instrument bass   softbass 52
instrument kick   kick     52
instrument brush  brush    44
instrument shaker shaker   30
instrument crash  crash    36

groove slow
  drum kick   6 50 "x.........x.........x..........."
  drum brush  7 40 "................x..............."
  drum shaker 8 24 "..o...x...o...x."
end

groove slowfill
  drum kick   6 50 "x.........x.........x...........x.........x.........x..........."
  drum brush  7 40 "................x...............................x.......o.o.x.xo"
  drum shaker 8 24 "..o...x...o...x."
end

pattern intro1
  chords D/16 A/16 Bm/16 G/16
  pad pad 34 2 3 4
  tones bell 1 5 30 "1...5...8...5..."
end

pattern intro2
  chords D/16 A/16 Bm/16 G/16
  pad pad 34 2 3 4
  tones bell 1 5 30 "1...5...8...5..."
  tones bass 5 2 46 "1...........5..."
  drum shaker 8 20 "..o...x...o...x."
  drum kick 6 44 "x..............................................................."
end

pattern a1
  chords D/16 A/16 Bm/16 G/16
  groove slow
  pad pad 30 2 3 4
  tones bell 1 4 22 "1...5...8...5..."
  tones bass 5 2 48 "1...........5..."
  hit crash 9 30 0
  melody flute 0 46 24 echo 10 6 14
  | F#5/8 E5/4 D5/4
  | E5/12 C#5/4
  | D5/8 B4/8
  | D5/4 E5/4 G5/8
end

pattern a2
  chords D/16 A/16 Bm/16 G/16
  groove slowfill
  pad pad 30 2 3 4
  tones bell 1 4 22 "1...5...8...5..."
  tones bass 5 2 48 "1.......1...5..."
  melody flute 0 46 24 echo 10 6 14
  | A5/8 F#5/4 E5/4
  | E5/8 A4/4 C#5/4
  | D5/4 C#5/4 B4/8
  | G4/4 A4/4 B4/8
end

pattern b1
  chords Em/16 A/16 F#m/16 Bm/16
  groove slow
  pad pad 32 2 3 4
  tones bell 1 4 24 "1.5.8.5.1.5.8.5."
  tones bass 5 2 50 "1.......1...5..."
  hit crash 9 32 0
  melody flute 0 50 24 echo 10 6 14
  | G5/8 F#5/4 E5/4
  | E5/8 C#5/8
  | F#5/8 E5/4 C#5/4
  | D5/16
end

pattern b2
  chords G/16 A/16 D/16 D/16
  groove slowfill
  pad pad 32 2 3 4
  tones bell 1 4 24 "1.5.8.5.1.5.8.5."
  tones bass 5 2 50 "1.......1...5..."
  melody flute 0 50 24 echo 10 6 14
  | B5/8 A5/4 G5/4
  | A5/8 E5/8
  | F#5/12 E5/4
  | D5/16
end

pattern bridge
  chords Bm/16 G/16 D/16 A/16
  pad pad 34 2 3 4
  tones bell 1 5 28 "1.5.8.5.9.8.5.3."
  tones bass 5 2 44 "1..............."
  drum shaker 8 20 "..o...x...o...x."
  drum kick 6 44 "x...............x...............x...............x..............."
  melody bell 0 40 00
  | B5/8 A5/8
  | G5/8 D5/8
  | F#5/8 A5/8
  | E5/16
end

pattern outro
  chords D/16 A/16 Bm/16 G/16
  pad pad 30 2 3 4
  tones bell 1 5 24 "1...5...8...5..."
  tones bass 5 2 42 "1..............."
  drum shaker 8 18 "..o...x...o...x."
  hit crash 9 28 0
  melody flute 0 42 24 echo 10 6 14
  | A5/16
  | E5/16
  | F#5/16
  | D5/16
end

order intro1 intro2 a1 a2 b1 b2 bridge a1 b1 b2 outro
)tune";

}  // namespace zp::demo::music
