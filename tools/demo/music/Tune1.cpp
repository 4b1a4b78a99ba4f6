/*
 * Holds the first tune's score as one block of text: title, channels, panning and instruments,
 * then the grooves, then the patterns, and last the order they play in. A groove is a set of drum
 * lines under a name, which a pattern brings in with its own groove line, so an edit to four
 * reaches both verse1 and verse3. The order line fills 12 places from 9 patterns: verse2, chorus1
 * and chorus2 come twice, so an edit to one of them changes the tune in two places.
 */
#include "tools/demo/music/Tunes.h"

namespace zp::demo::music {

// The include of Tunes.h is needed: a const at namespace scope is local to its file unless an
// extern declaration comes first. The raw string ends only at the closing parenthesis followed by
// tune and a quote, so the quotes around step strings need no escapes. Keep the lengths in step: a
// chords line adds up to 64, the rows of an S3M pattern, and a melody line to 16, the length of
// one chord, as E5/4 A4/2 C5/2 E5/4 D5/2 C5/2 does.
const char* const kTune1 = R"tune(
title Villanas
channels 11
#   lead arp pad pad pad bass kick snare hat crash echo
pan 6    11  3   8   12  7    7    6     10  4     12

instrument lead   pulse   48
instrument pluck  pluck   40
instrument pad    pad     36
instrument bass   bass    52
instrument kick   kick    60
instrument snare  snare   52
instrument hat    hat     40
instrument ohat   openhat 36
instrument crash  crash   44

groove four
  drum kick  6 60 "x...x...x...x..."
  drum snare 7 50 "....x.......x..."
  drum hat   8 30 "x.o.x.o.x.o.x.o."
end

groove chorus
  drum kick  6 60 "x...x...x...x...x...x...x...x.x.x...x...x...x...x...x...x...x.xx"
  drum snare 7 50 "....x.......x..o....x.......x.......x.......x..o....x.......x.ox"
  drum hat   8 32 "xoxoxoxoxoxoxoxo"
  hit  crash 9 44 0
end

groove fill
  drum kick  6 60 "x...x...x...x...x...x...x...x...x...x...x...x...x...x...x.x.x..."
  drum snare 7 46 "....x.......x.......x.......x.......x.......x.......o.o.x.xoXoXX"
  drum hat   8 30 "x.o.x.o.x.o.x.o.x.o.x.o.x.o.x.o.x.o.x.o.x.o.x.o.x.o.x.o.x......."
end

pattern intro1
  chords Am/16 F/16 C/16 G/16
  pad pad 30 2 3 4
  tones pluck 1 5 30 "1358135813581358"
  drum hat 8 22 "..o...o...o...o."
end

pattern intro2
  chords Am/16 F/16 C/16 G/16
  pad pad 32 2 3 4
  tones pluck 1 5 32 "1358135813581358"
  tones bass 5 2 48 "1.1.1.1.1.1.1.8."
  drum kick 6 56 "x...x...x...x...x...x...x...x...x...x...x...x...x...x...x...x.x."
  drum hat 8 26 "x.o.x.o.x.o.x.o."
  drum ohat 9 22 "..............x."
end

pattern verse1
  chords Am/16 F/16 C/16 G/16
  groove four
  pad pad 26 2 3 4
  tones bass 5 2 50 "1.1o1.1o1.1o1.1o"
  tones pluck 1 5 22 "1.3.5.8.1.3.5.8."
  melody lead 0 46 22 echo 10 3 16
  | E5/4 A4/2 C5/2 E5/4 D5/2 C5/2
  | D5/6 C5/2 A4/4 F4/4
  | G4/2 C5/2 E5/4 G5/4 E5/2 D5/2
  | D5/8 B4/4 G4/4
end

pattern verse2
  chords Am/16 F/16 C/16 G/16
  groove fill
  pad pad 26 2 3 4
  tones bass 5 2 50 "1.1o1.1o1.1o1.1o"
  tones pluck 1 5 22 "1.3.5.8.1.3.5.8."
  melody lead 0 46 22 echo 10 3 16
  | E5/4 A4/2 C5/2 E5/4 G5/2 E5/2
  | F5/6 E5/2 D5/4 C5/4
  | E5/2 D5/2 C5/4 G4/4 C5/2 D5/2
  | B4/4 D5/4 G5/8
end

pattern chorus1
  chords F/16 G/16 Em/16 Am/16
  groove chorus
  pad pad 32 2 3 4
  tones bass 5 2 52 "1.1o1.1o1.1o1.1o"
  tones pluck 1 5 24 "1358853113588531"
  melody lead 0 50 23 echo 10 3 16
  | A5/6 G5/2 F5/4 C5/4
  | G5/6 F5/2 D5/4 B4/4
  | E5/6 G5/2 B5/4 A5/2 G5/2
  | A5/12 E5/2 G5/2
end

pattern chorus2
  chords Dm/16 G/16 C/16 E/16
  groove chorus
  pad pad 32 2 3 4
  tones bass 5 2 52 "1.1o1.1o1.1o1.5o"
  tones pluck 1 5 24 "1358853113588531"
  melody lead 0 50 23 echo 10 3 16
  | F5/6 E5/2 D5/4 A4/4
  | B4/4 D5/4 G5/4 F5/2 D5/2
  | E5/6 D5/2 C5/4 E5/4
  | G#5/8 B5/4 G#5/4
end

pattern break
  chords Dm/16 Am/16 Dm/16 E/16
  pad pad 34 2 3 4
  tones pluck 1 5 30 "1358135813581358"
  tones bass 5 2 44 "1.......1.....8."
  drum kick 6 50 "x...............x.......x......."
  drum hat 8 24 "..o...o...o...o."
  melody pluck 0 40 00
  | D6/8 F6/8
  | E6/8 C6/8
  | D6/8 A6/8
  | G#6/16
end

pattern verse3
  chords Am/16 F/16 C/16 G/16
  groove four
  pad pad 26 2 3 4
  tones bass 5 2 50 "1.1o1.158.1o1.15"
  tones pluck 1 5 20 "1.3.5.8.9.8.5.3."
  hit crash 9 40 0
  melody lead 0 46 22 echo 10 3 16
  | A5/4 G5/2 E5/2 A5/4 G5/2 E5/2
  | F5/4 E5/2 C5/2 A4/8
  | G5/4 E5/2 C5/2 E5/4 G5/4
  | B5/6 A5/2 G5/8
end

pattern outro
  chords Am/16 F/16 C/16 G/16
  pad pad 30 2 3 4
  tones pluck 1 5 26 "1358135813581358"
  tones bass 5 2 44 "1.......1.......1.......1.....8."
  drum kick 6 52 "x...x...x...x...x...x...x...x...x...x...x...x..................."
  drum hat 8 22 "x.o.x.o.x.o.x.o."
  hit crash 9 40 0
  melody lead 0 42 22 echo 10 3 16
  | E5/4 A4/2 C5/2 E5/8
  | F5/8 E5/4 C5/4
  | E5/16
  | D5/8 B4/8
end

order intro1 intro2 verse1 verse2 chorus1 chorus2 break verse3 verse2 chorus1 chorus2 outro
)tune";

}  // namespace zp::demo::music
