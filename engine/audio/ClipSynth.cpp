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
    out[i] = static_cast<std::int16_t>(std::clamp(f(t, noise), -1.0, 1.0) * 30000.0);
  }
  return out;
}

double decay(double t, double rate) { return std::exp(-t * rate); }
double square(double phase) { return std::fmod(phase, 1.0) < 0.5 ? 1.0 : -1.0; }

}  // namespace

bool isKnownClip(std::string_view name) {
  for (const char* known : {"click", "horn", "zap", "laser", "whoosh", "wind", "explosion", "fire", "countdown", "jingle"})
    if (name == known) return true;
  return false;
}

std::vector<std::int16_t> synthesiseClip(std::string_view name, int rate) {
  if (name == "click")
    return render(0.06, rate, [](double t, Noise& n) { return (std::sin(2 * kPi * 1800 * t) * 0.6 + n.next() * 0.3) * decay(t, 90); });
  if (name == "horn")
    return render(0.7, rate, [](double t, Noise&) {
      const double env = std::min(1.0, t * 40) * std::min(1.0, (0.7 - t) * 20);
      return (square(t * 370) * 0.3 + square(t * 466) * 0.3) * env;
    });
  if (name == "zap")
    return render(0.35, rate, [](double t, Noise& n) {
      return (square(t * (900 - 1800 * t)) * 0.35 + n.next() * 0.35 * std::fabs(std::sin(t * 300))) * decay(t, 8);
    });
  if (name == "laser")
    return render(0.3, rate, [](double t, Noise&) { return std::sin(2 * kPi * (1600 * t - 2200 * t * t)) * 0.6 * decay(t, 6); });
  if (name == "whoosh" || name == "wind") {
    const double seconds = name == "wind" ? 2.0 : 0.6;
    return render(seconds, rate, [seconds, lp = 0.0](double t, Noise& n) mutable {
      lp += (n.next() - lp) * (0.05 + 0.1 * std::sin(kPi * t / seconds));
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
      const double crackle = n.next() > 0.995 ? n.next() : 0.0;
      return lp * 1.5 + crackle * 0.8 + 0.0 * t;
    });
  if (name == "countdown")
    return render(0.25, rate, [](double t, Noise&) { return std::sin(2 * kPi * 880 * t) * 0.6 * std::min(1.0, (0.25 - t) * 30); });
  if (name == "jingle")
    return render(1.2, rate, [](double t, Noise&) {
      static const double notes[] = {523.25, 659.25, 783.99, 1046.5};
      const int i = std::min(3, static_cast<int>(t / 0.18));
      const double local = t - i * 0.18;
      return std::sin(2 * kPi * notes[i] * t) * 0.5 * decay(local, i == 3 ? 3 : 9);
    });
  return render(0.1, rate, [](double t, Noise&) { return std::sin(2 * kPi * 660 * t) * 0.4 * decay(t, 40); });
}

}  // namespace sky
