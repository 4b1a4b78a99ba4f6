#include "tools/demo/music/Synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace zp::demo::music {

namespace {

constexpr double kTwoPi = 6.283185307179586;
constexpr int kPeriod = 64;                        // samples per cycle at C-4
constexpr uint32_t kPitchedRate = 16744;           // 64 x 261.6 Hz
constexpr uint32_t kNoiseRate = 2 * kPitchedRate;  // cymbals need the top octave

// Noise from a 32-bit xorshift: the same sequence on every platform.
class Noise {
 public:
  explicit Noise(uint32_t seed) : state_(seed ? seed : 1) {}
  double Next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return static_cast<double>(state_) / 2147483648.0 - 1.0;
  }

 private:
  uint32_t state_;
};

// Lets an unlooped sound end at silence instead of a click.
void FadeTail(std::vector<double>& wave, std::size_t length) {
  length = std::min(length, wave.size());
  for (std::size_t i = 0; i < length; ++i) {
    wave[wave.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(length);
  }
}

// Scales to a peak of `peak` (of 127) and rounds to 8 bits.
std::vector<int8_t> ToPcm(const std::vector<double>& wave, double peak = 118.0) {
  double max = 1e-9;
  for (double v : wave) max = std::max(max, std::fabs(v));
  std::vector<int8_t> out(wave.size());
  for (std::size_t i = 0; i < wave.size(); ++i) {
    const long v = std::lround(wave[i] / max * peak);
    out[i] = static_cast<int8_t>(std::clamp<long>(v, -127, 127));
  }
  return out;
}

// One cycle of a periodic wave from harmonic amplitudes and phases.
double Harmonics(const std::vector<double>& amp, const std::vector<double>& phase, double pos) {
  double s = 0;
  for (std::size_t n = 0; n < amp.size(); ++n) {
    s += amp[n] * std::sin(kTwoPi * static_cast<double>(n + 1) * pos + phase[n]);
  }
  return s;
}

// A pitched voice of `head` cycles of attack and decay followed by `loop`
// cycles that repeat. shape(cycle, amp, phase) gives the harmonic amplitudes
// and phases at a (fractional) cycle position, envelope(cycle) the level;
// both are evaluated at every sample so that nothing steps at cycle edges.
Sample Pitched(std::string name, int head, int loop, int harmonics,
               const std::function<void(double, std::vector<double>&, std::vector<double>&)>& shape,
               const std::function<double(double)>& envelope) {
  std::vector<double> wave;
  std::vector<double> amp(static_cast<std::size_t>(harmonics)),
      phase(static_cast<std::size_t>(harmonics));
  const int cycles = head + loop;
  for (int c = 0; c < cycles; ++c) {
    for (int i = 0; i < kPeriod; ++i) {
      const double pos = static_cast<double>(i) / kPeriod;
      std::fill(amp.begin(), amp.end(), 0.0);
      std::fill(phase.begin(), phase.end(), 0.0);
      shape(c + pos, amp, phase);
      wave.push_back(envelope(c + pos) * Harmonics(amp, phase, pos));
    }
  }
  if (loop == 0) FadeTail(wave, static_cast<std::size_t>(cycles * kPeriod / 5));
  Sample s;
  s.name = std::move(name);
  s.data = ToPcm(wave);
  s.loopStart = static_cast<uint32_t>(head * kPeriod);
  s.loopEnd = loop > 0 ? static_cast<uint32_t>(cycles * kPeriod) : 0;
  s.c2spd = kPitchedRate;
  return s;
}

// Position inside the loop as a fraction 0..1 (0 during the head).
double LoopPhase(double cycle, int head, int loop) {
  if (cycle < head || loop <= 0) return 0.0;
  return std::fmod(cycle - head, static_cast<double>(loop)) / loop;
}

double Seconds(double cycle) { return cycle * kPeriod / kPitchedRate; }

// Attack, then a decay that reaches `sustain` exactly at the end of the head
// so that the loop starts without a step.
std::function<double(double)> Adsr(double attack, double decay, double sustain, int head) {
  const double end = Seconds(head);
  const double tail = std::exp(-(end - attack) / decay);
  return [=](double c) {
    if (c >= head) return sustain;
    const double t = Seconds(c);
    if (t < attack) return t / attack;
    const double g = (std::exp(-(t - attack) / decay) - tail) / (1.0 - tail);
    return sustain + (1.0 - sustain) * g;
  };
}

Sample PulseLead() {
  // Band-limited pulse whose width sweeps once over the loop (a few times a
  // second at the melody's pitch).
  const int head = 24, loop = 192;
  return Pitched(
      "Pulse lead", head, loop, 24,
      [&](double c, std::vector<double>& amp, std::vector<double>& phase) {
        const double duty = 0.32 + 0.14 * std::sin(kTwoPi * LoopPhase(c, head, loop));
        for (std::size_t n = 0; n < amp.size(); ++n) {
          const double k = static_cast<double>(n + 1);
          amp[n] = std::sin(3.141592653589793 * k * duty) / k * std::exp(-k / 18.0);
          phase[n] = kTwoPi / 4 - 3.141592653589793 * k * duty;  // cosine about the pulse centre
        }
      },
      Adsr(0.004, 0.12, 0.72, head));
}

Sample Pluck() {
  // Saw whose upper harmonics die first, like a plucked string; no loop.
  const int cycles = 110;
  return Pitched(
      "Pluck", cycles, 0, 28,
      [&](double c, std::vector<double>& amp, std::vector<double>&) {
        const double t = Seconds(c);
        for (std::size_t n = 0; n < amp.size(); ++n) {
          const double k = static_cast<double>(n + 1);
          amp[n] = (n % 2 == 0 ? 1.0 : -1.0) / k * std::exp(-t * (3.0 + 2.2 * k));
        }
      },
      [](double c) {
        const double t = Seconds(c);
        return std::min(1.0, t / 0.002) * std::exp(-t * 4.0);
      });
}

Sample Pad(std::string name, double brightness, double attack) {
  // Soft saw; each harmonic's phase drifts slowly over the loop, a gentle
  // ensemble movement that returns to its start at the loop's end.
  const int head = static_cast<int>((attack + 0.15) * kPitchedRate / kPeriod) + 1, loop = 128;
  return Pitched(
      std::move(name), head, loop, 20,
      [=](double c, std::vector<double>& amp, std::vector<double>& phase) {
        const double lp = LoopPhase(c, head, loop);
        for (std::size_t n = 0; n < amp.size(); ++n) {
          const double k = static_cast<double>(n + 1);
          amp[n] = 1.0 / k * std::exp(-k / brightness);
          phase[n] = 0.7 * std::sin(kTwoPi * lp + k * 2.1) * std::sqrt(k);
        }
      },
      Adsr(attack, 0.3, 0.85, head));
}

Sample Bass() {
  const int head = 20, loop = 16;
  return Pitched(
      "Synth bass", head, loop, 24,
      [&](double c, std::vector<double>& amp, std::vector<double>&) {
        const double t = Seconds(std::min(c, static_cast<double>(head)));
        const double cutoff = 3.0 + 9.0 * std::exp(-t * 14.0);
        for (std::size_t n = 0; n < amp.size(); ++n) {
          const double k = static_cast<double>(n + 1);
          amp[n] = (n % 2 == 0 ? 1.0 : 0.55) / k * std::exp(-k / cutoff);
        }
        amp[0] += 0.6;  // sub weight
      },
      Adsr(0.003, 0.08, 0.7, head));
}

Sample SoftBass() {
  const int head = 16, loop = 16;
  return Pitched(
      "Round bass", head, loop, 6,
      [](double, std::vector<double>& amp, std::vector<double>&) {
        amp[0] = 1.0;
        amp[1] = 0.32;
        amp[2] = 0.12;
        amp[3] = 0.05;
      },
      Adsr(0.01, 0.15, 0.8, head));
}

Sample Flute() {
  // Sine with a little of the next harmonics and a breathy tremolo.
  const int head = 24, loop = 128;
  return Pitched(
      "Flute", head, loop, 5,
      [&](double c, std::vector<double>& amp, std::vector<double>&) {
        const double wobble = 1.0 + 0.06 * std::sin(kTwoPi * LoopPhase(c, head, loop));
        amp[0] = 1.0 * wobble;
        amp[1] = 0.22;
        amp[2] = 0.10 * wobble;
        amp[3] = 0.03;
        amp[4] = 0.015;
      },
      Adsr(0.07, 0.2, 0.85, head));
}

// Unpitched or inharmonic sounds rendered sample by sample.
Sample Rendered(std::string name, uint32_t rate, double seconds,
                const std::function<double(double, Noise&)>& render, uint32_t seed = 1) {
  Noise noise(seed);
  const int length = static_cast<int>(seconds * rate);
  std::vector<double> wave(static_cast<std::size_t>(length));
  for (int i = 0; i < length; ++i)
    wave[static_cast<std::size_t>(i)] = render(static_cast<double>(i) / rate, noise);
  FadeTail(wave, rate / 50);
  Sample s;
  s.name = std::move(name);
  s.data = ToPcm(wave);
  s.c2spd = rate;
  return s;
}

Sample Bell() {
  // Two-operator FM with an inharmonic ratio; the index falls as it rings.
  const double f = static_cast<double>(kPitchedRate) / kPeriod;
  return Rendered("Bell", kPitchedRate, 0.95, [f](double t, Noise&) {
    const double index = 2.2 * std::exp(-t * 5.0) + 0.25;
    const double env = std::min(1.0, t / 0.002) * std::exp(-t * 3.2);
    return env * std::sin(kTwoPi * f * t + index * std::sin(kTwoPi * f * 3.5 * t));
  });
}

Sample Kick() {
  return Rendered("Kick", kPitchedRate, 0.34, [](double t, Noise& n) {
    const double phase = 45.0 * t + 110.0 / 30.0 * (1.0 - std::exp(-t * 30.0));
    const double body = std::sin(kTwoPi * phase) * std::exp(-t * 8.0);
    const double click = n.Next() * std::exp(-t * 300.0) * 0.4;
    return body + click;
  });
}

// High-passed noise: the difference of successive values, twice.
struct HighPass {
  double a = 0, b = 0;
  double operator()(double x) {
    const double d1 = x - a;
    a = x;
    const double d2 = d1 - b;
    b = d1;
    return d2;
  }
};

Sample Snare(std::string name, double toneLevel, double noiseDecay) {
  HighPass hp;
  return Rendered(
      std::move(name), kNoiseRate, 0.22,
      [=](double t, Noise& n) mutable {
        const double tone = std::sin(kTwoPi * 185.0 * t) * std::exp(-t * 30.0) * toneLevel;
        const double noise = (0.6 * n.Next() + 0.4 * hp(n.Next())) * std::exp(-t * noiseDecay);
        return tone + noise * std::min(1.0, t / 0.001);
      },
      7);
}

Sample Hat(std::string name, double seconds, double decay, double attack) {
  HighPass hp;
  return Rendered(
      std::move(name), kNoiseRate, seconds,
      [=](double t, Noise& n) mutable {
        return hp(n.Next()) * std::exp(-t * decay) * std::min(1.0, t / attack);
      },
      11);
}

Sample Crash() {
  HighPass hp;
  return Rendered(
      "Crash", 22050, 0.85,
      [=](double t, Noise& n) mutable {
        return (0.5 * n.Next() + 0.5 * hp(n.Next())) * std::exp(-t * 3.8) *
               std::min(1.0, t / 0.002);
      },
      13);
}

}  // namespace

std::optional<Sample> MakeInstrument(std::string_view kind) {
  if (kind == "pulse") return PulseLead();
  if (kind == "pluck") return Pluck();
  if (kind == "pad") return Pad("Warm pad", 6.0, 0.18);
  if (kind == "softpad") return Pad("Soft pad", 3.5, 0.35);
  if (kind == "bass") return Bass();
  if (kind == "softbass") return SoftBass();
  if (kind == "flute") return Flute();
  if (kind == "bell") return Bell();
  if (kind == "kick") return Kick();
  if (kind == "snare") return Snare("Snare", 0.8, 16.0);
  if (kind == "brush") return Snare("Brush", 0.25, 11.0);
  if (kind == "hat") return Hat("Closed hat", 0.07, 70.0, 0.0005);
  if (kind == "openhat") return Hat("Open hat", 0.24, 12.0, 0.0005);
  if (kind == "shaker") return Hat("Shaker", 0.12, 35.0, 0.02);
  if (kind == "crash") return Crash();
  return std::nullopt;
}

}  // namespace zp::demo::music
