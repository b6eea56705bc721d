/*
 * Computes each clip as a formula of time, sampled by one shared loop. synthesiseClip picks the
 * formula by name, and render calls it once per sample in time order, scales the result to 16 bits
 * and returns the samples. Formulas mix sines, square waves and noise under envelopes that shape
 * loudness. Filter state and noise start afresh in each render, so the same name and rate give the
 * same samples.
 */
#include "engine/audio/ClipSynth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <string>

namespace sky {

namespace {

constexpr double kPi = 3.14159265358979;

struct Noise {
  std::uint32_t state = 0x12345678u;
  double next() {  // -1..1
    // The state wraps at 32 bits by design. Its upper 24 bits, divided by 2^23, span 0 to just
    // under 2, and taking 1 off centres them on zero.
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
  }
};

// Samples for `seconds`, each from f(t, noise) in -1..1.
std::vector<std::int16_t> render(double seconds, int rate, const std::function<double(double, Noise&)>& f) {
  const auto n = static_cast<std::size_t>(seconds * rate);
  std::vector<std::int16_t> out(n);
  Noise noise;
  for (std::size_t i = 0; i < n; ++i) {
    const double t = static_cast<double>(i) / rate;
    // Clamping comes before the cast because mixed waves can pass 1, and a value beyond 16 bits
    // would not convert properly. Full scale is 30000, a little under the limit of 32767.
    out[i] = static_cast<std::int16_t>(std::clamp(f(t, noise), -1.0, 1.0) * 30000.0);
  }
  return out;
}

double decay(double t, double rate) { return std::exp(-t * rate); }
// The phase is in cycles, not radians: square(t * 370) is a 370 Hz tone. It must not be negative,
// as fmod keeps the sign and the wave would stay at 1.
double square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0; }

}  // namespace

// This list is kept by hand alongside the branches of synthesiseClip, so a new clip goes into
// both.
bool isKnownClip(std::string_view name) {
  for (const char* known : {"click", "horn", "zap", "laser", "whoosh", "wind", "explosion", "fire", "countdown", "jingle",
                            "swing", "impact", "hurt", "down", "blast", "pickup", "dropoff", "fail", "step", "stomp",
                            "city", "music"})
    if (name == known) return true;
  return false;
}

std::vector<std::int16_t> synthesiseClip(std::string_view name, int rate) {
  if (name == "click")
    return render(0.06, rate, [](double t, Noise& n) { return (std::sin(2 * kPi * 1800 * t) * 0.6 + n.next() * 0.3) * decay(t, 90); });
  if (name == "horn")
    return render(0.7, rate, [](double t, Noise&) {
      // Rises over the first 25 ms and falls over the last 50 ms, so the tone neither starts nor
      // ends with a click.
      const double env = std::min(1.0, t * 40) * std::min(1.0, (0.7 - t) * 20);
      return (square(t * 370) * 0.3 + square(t * 466) * 0.3) * env;
    });
  if (name == "zap")
    return render(0.35, rate, [](double t, Noise& n) {
      // The pitch heard is the slope of the phase, 900 - 3600t: it falls from 900 Hz to zero at
      // 0.25 s, then climbs back to 360 Hz by the end.
      return (square(t * (900 - 1800 * t)) * 0.35 + n.next() * 0.35 * std::fabs(std::sin(t * 300))) * decay(t, 8);
    });
  // By the same slope rule this sweeps from 1600 Hz down to 280 Hz at 0.3 s.
  if (name == "laser")
    return render(0.3, rate, [](double t, Noise&) { return std::sin(2 * kPi * (1600 * t - 2200 * t * t)) * 0.6 * decay(t, 6); });
  if (name == "whoosh" || name == "wind") {
    const double seconds = name == "wind" ? 2.0 : 0.6;
    return render(seconds, rate, [seconds, lp = 0.0](double t, Noise& n) mutable {
      // A low-pass filter: lp moves a fraction of the way to each new noise value, and a larger
      // fraction sounds brighter. Here it goes from 0.05 to 0.15 midway and back. The step is per
      // sample, so another rate changes the tone.
      lp += (n.next() - lp) * (0.05 + 0.1 * std::sin(kPi * t / seconds));
      // The half sine is silent at both ends, which lets the looping wind join without a jump.
      return lp * 2.2 * std::sin(kPi * t / seconds);
    });
  }
  if (name == "explosion")
    return render(1.4, rate, [lp = 0.0](double t, Noise& n) mutable {
      lp += (n.next() - lp) * 0.08;
      return (lp * 3.0 + std::sin(2 * kPi * 55 * t) * 0.4) * decay(t, 2.8) * std::min(1.0, t * 200);
    });
  if (name == "fire")
    return render(2.0, rate, [lp = 0.0](double t, Noise& n) mutable {
      lp += (n.next() - lp) * 0.03;
      // About one sample in 400 passes 0.995, some 110 crackles a second at 44100 Hz; a second
      // draw sets the strength of each.
      const double crackle = n.next() > 0.995 ? n.next() : 0.0;
      return lp * 1.5 + crackle * 0.8 + 0.0 * t;
    });
  if (name == "countdown")
    return render(0.25, rate, [](double t, Noise&) { return std::sin(2 * kPi * 880 * t) * 0.6 * std::min(1.0, (0.25 - t) * 30); });
  if (name == "jingle")
    return render(1.2, rate, [](double t, Noise&) {
      static const double notes[] = {523.25, 659.25, 783.99, 1046.5};
      // The last note starts at 0.54 s and is held: at t = 1.0 the division gives 5, which is
      // capped to 3. Its slower decay lets it ring out.
      const int i = std::min(3, static_cast<int>(t / 0.18));
      const double local = t - i * 0.18;
      return std::sin(2 * kPi * notes[i] * t) * 0.5 * decay(local, i == 3 ? 3 : 9);
    });
  if (name == "swing")  // a kick through the air
    return render(0.22, rate, [lp = 0.0](double t, Noise& n) mutable {
      // The fraction grows from 0.08 to 0.19, so the noise brightens as the swing goes on.
      lp += (n.next() - lp) * (0.08 + 0.5 * t);
      return lp * 2.5 * std::sin(kPi * t / 0.22);
    });
  if (name == "impact")  // a kick that lands: a thud under the swing
    return render(0.3, rate, [lp = 0.0](double t, Noise& n) mutable {
      lp += (n.next() - lp) * 0.2;
      return (std::sin(2 * kPi * (120 - 150 * t) * t) * 0.8 + lp * 1.2) * decay(t, 14);
    });
  if (name == "hurt")  // the hero is hit: a low punch with a falling buzz
    return render(0.35, rate, [](double t, Noise& n) {
      return (square(t * (220 - 300 * t)) * 0.35 + std::sin(2 * kPi * 90 * t) * 0.5 + n.next() * 0.15) * decay(t, 9);
    });
  if (name == "down")  // an enemy falls: a slide down to a thump
    return render(0.7, rate, [](double t, Noise& n) {
      // The slide is cut at 0.45 s, where the thump takes over with its own decay counted from
      // that moment.
      const double slide = std::sin(2 * kPi * (440 * t - 250 * t * t)) * 0.45 * decay(t, 4) * (t < 0.45 ? 1.0 : 0.0);
      const double thump = t >= 0.45 ? (std::sin(2 * kPi * 70 * t) * 0.7 + n.next() * 0.3) * decay(t - 0.45, 18) : 0.0;
      return slide + thump;
    });
  if (name == "blast")  // Fire: a burst of bright noise
    return render(0.4, rate, [lp = 0.0](double t, Noise& n) mutable {
      lp += (n.next() - lp) * 0.4;
      return (lp * 1.6 + square(t * 160) * 0.2) * decay(t, 7) * std::min(1.0, t * 400);
    });
  if (name == "pickup" || name == "dropoff") {  // two rising notes, or two falling
    const bool up = name == "pickup";
    return render(0.36, rate, [up](double t, Noise&) {
      const bool second = t >= 0.14;
      // For a pickup the first note compares false with true and gets 659.25, the second gets
      // 987.77; a dropoff swaps them.
      const double f = (second == up) ? 987.77 : 659.25;
      return std::sin(2 * kPi * f * t) * 0.55 * decay(second ? t - 0.14 : t, 10);
    });
  }
  if (name == "fail")  // three falling notes
    return render(1.2, rate, [](double t, Noise&) {
      static const double notes[] = {392.0, 329.63, 261.63};
      const int i = std::min(2, static_cast<int>(t / 0.3));
      return (square(t * notes[i]) * 0.25 + std::sin(2 * kPi * notes[i] * t) * 0.3) * decay(t - i * 0.3, i == 2 ? 2.5 : 6);
    });
  if (name == "step" || name == "stomp") {  // a foot on the pavement; running lands harder
    const bool hard = name == "stomp";
    return render(0.12, rate, [hard, lp = 0.0](double t, Noise& n) mutable {
      // The harder step filters more, which makes it duller, and is louder and slower to fade.
      lp += (n.next() - lp) * (hard ? 0.3 : 0.5);
      return (lp * (hard ? 1.4 : 0.9) + std::sin(2 * kPi * 80 * t) * (hard ? 0.5 : 0.25)) * decay(t, hard ? 35 : 50);
    });
  }
  if (name == "city")  // loops: a low traffic rumble with a far horn now and then
    return render(6.0, rate, [lp = 0.0, lp2 = 0.0](double t, Noise& n) mutable {
      lp += (n.next() - lp) * 0.01;
      // A second filter over the first leaves only the deep rumble, at a low level that the factor
      // of 6 below raises again.
      lp2 += (lp - lp2) * 0.05;
      // One swell takes 6 seconds, the clip's length, so the level matches where the loop joins.
      const double swell = 0.8 + 0.2 * std::sin(2 * kPi * t / 6.0);
      const double horn = (t > 2.0 && t < 2.35) ? (square(t * 311) * 0.04 + square(t * 392) * 0.04) * std::sin(kPi * (t - 2.0) / 0.35) : 0.0;
      return lp2 * 6.0 * swell + horn;
    });
  if (name == "music")  // loops: four bars of a bass and an arpeggio, 120 beats a minute
    return render(8.0, rate, [](double t, Noise&) {
      static const double roots[] = {261.63, 220.0, 174.61, 196.0};  // C, A minor, F, G
      static const double thirds[] = {1.2599, 1.1892, 1.2599, 1.2599};
      static const int pattern[] = {0, 1, 2, 3, 2, 1, 3, 2};  // root, third, fifth, octave
      // At t = 4.6 the bar is 2 and its root 174.61; 0.6 s into the bar is eighth 2, whose pattern
      // entry picks the fifth, about 261.6 Hz, 0.1 s into its decay.
      const int bar = std::min(3, static_cast<int>(t / 2.0));
      const double inBar = t - bar * 2.0;
      const int eighth = std::min(7, static_cast<int>(inBar / 0.25));
      const double intervals[] = {1.0, thirds[bar], 1.4983, 2.0};
      const double arp = std::sin(2 * kPi * roots[bar] * intervals[pattern[eighth]] * t) * 0.22 * decay(inBar - eighth * 0.25, 8);
      // Two octaves below the root, struck again every second, which is every two beats.
      const double bass = std::sin(2 * kPi * roots[bar] * 0.25 * t) * 0.3 * decay(std::fmod(inBar, 1.0), 2.5);
      return arp + bass;
    });
  return render(0.1, rate, [](double t, Noise&) { return std::sin(2 * kPi * 660 * t) * 0.4 * decay(t, 40); });
}

}  // namespace sky
