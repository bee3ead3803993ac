// Deterministic noise for the demo maps: a seeded hash for random numbers,
// gradient noise (Perlin's improved noise in 2D), fractal sums of it and the
// ridged variant that makes mountain crests. The same seed gives the same
// picture on every machine (no library random distributions are used).
#pragma once

#include <cmath>
#include <cstdint>

struct Noise {
  uint8_t permutation[512];
};

inline uint64_t MixBits(uint64_t value) {  // splitmix64's finaliser
  value += 0x9e3779b97f4a7c15ULL;
  value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
  value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
  return value ^ (value >> 31);
}

// A random number in [0, 1) for a seed and a counter.
inline double RandomUnit(uint64_t seed, uint64_t counter) {
  return static_cast<double>(MixBits(seed * 0x100000001b3ULL + counter) >> 11) / 9007199254740992.0;
}

inline Noise MakeNoise(uint64_t seed) {
  Noise noise;
  uint8_t order[256];
  for (int i = 0; i < 256; ++i) order[i] = static_cast<uint8_t>(i);
  for (int i = 255; i > 0; --i) {
    int j = static_cast<int>(MixBits(seed ^ (static_cast<uint64_t>(i) << 32)) % static_cast<uint64_t>(i + 1));
    uint8_t keep = order[i];
    order[i] = order[j];
    order[j] = keep;
  }
  for (int i = 0; i < 512; ++i) noise.permutation[i] = order[i & 255];
  return noise;
}

inline double Fade(double t) { return t * t * t * (t * (t * 6 - 15) + 10); }

inline double Gradient(int hash, double x, double y) {
  switch (hash & 7) {
    case 0: return x + y;
    case 1: return x - y;
    case 2: return -x + y;
    case 3: return -x - y;
    case 4: return x;
    case 5: return -x;
    case 6: return y;
    default: return -y;
  }
}

// About -1..1, smooth, zero at whole coordinates.
inline double GradientNoise(const Noise& noise, double x, double y) {
  double fx = std::floor(x);
  double fy = std::floor(y);
  int xi = static_cast<int>(fx) & 255;
  int yi = static_cast<int>(fy) & 255;
  x -= fx;
  y -= fy;
  double u = Fade(x);
  double v = Fade(y);
  const uint8_t* p = noise.permutation;
  int a = p[xi] + yi;
  int b = p[xi + 1] + yi;
  double bottom = Gradient(p[a], x, y) + u * (Gradient(p[b], x - 1, y) - Gradient(p[a], x, y));
  double top = Gradient(p[a + 1], x, y - 1) + u * (Gradient(p[b + 1], x - 1, y - 1) - Gradient(p[a + 1], x, y - 1));
  return bottom + v * (top - bottom);
}

// Fractal sum: octaves of halving size and amplitude, about -1..1.
inline double FractalNoise(const Noise& noise, double x, double y, int octaves) {
  double sum = 0;
  double amplitude = 1;
  double total = 0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * GradientNoise(noise, x, y);
    total += amplitude;
    amplitude *= 0.5;
    x = x * 2.03 + 17.1;  // off the lattice, so octaves do not line up
    y = y * 2.03 + 5.3;
  }
  return sum / total * 1.6;
}

// Ridged fractal sum, 0..1: sharp crests where the noise crosses zero, each
// octave weighted by the one before so crests carry the finer detail.
inline double RidgedNoise(const Noise& noise, double x, double y, int octaves) {
  double sum = 0;
  double amplitude = 1;
  double total = 0;
  double weight = 1;
  for (int i = 0; i < octaves; ++i) {
    double ridge = 1.0 - std::fabs(GradientNoise(noise, x, y));
    ridge *= ridge;
    ridge *= weight;
    weight = std::fmin(1.0, ridge * 1.6);
    sum += ridge * amplitude;
    total += amplitude;
    amplitude *= 0.5;
    x = x * 2.07 + 11.3;
    y = y * 2.07 + 3.7;
  }
  return sum / total;
}

inline double SmoothStep(double edge0, double edge1, double x) {
  double t = std::fmin(1.0, std::fmax(0.0, (x - edge0) / (edge1 - edge0)));
  return t * t * (3 - 2 * t);
}

inline double Mix(double a, double b, double t) { return a + (b - a) * t; }
