/*
 * Feeds the random helpers from one shared generator, so each draw advances the sequence for later
 * callers. Gen seeds it with 0 on first use, and InitState restarts it from a chosen seed. The
 * shapes are drawn by rejection, so the number of draws they consume varies.
 */
#include "engine/core/Random.h"

namespace sl {

namespace {
// xoshiro128** seeded through splitmix64: small, fast and the same on every platform.
struct Generator {
  uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0xDEADBEEFu};
  void Seed(uint64_t seed) {
    for (auto& word : s) {
      seed += 0x9E3779B97F4A7C15ull;
      uint64_t z = seed;
      z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
      z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
      word = static_cast<uint32_t>((z ^ (z >> 31)) >> 16);
    }
    // The step uses only xor, shifts and rotations, so an all-zero state would stay zero forever.
    if ((s[0] | s[1] | s[2] | s[3]) == 0) s[0] = 1;
  }
  static uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
  uint32_t Next() {
    uint32_t result = Rotl(s[1] * 5, 7) * 9;
    uint32_t t = s[1] << 9;
    s[2] ^= s[0];
    s[3] ^= s[1];
    s[1] ^= s[2];
    s[0] ^= s[3];
    s[2] ^= t;
    s[3] = Rotl(s[3], 11);
    return result;
  }
};
Generator& Gen() {
  static Generator g = [] {
    Generator x;
    x.Seed(0);
    return x;
  }();
  return g;
}
}  // namespace

void Random::InitState(uint64_t seed) { Gen().Seed(seed); }
uint32_t Random::NextU32() { return Gen().Next(); }

int Random::Range(int a, int b) {
  if (b <= a) return a;
  // Widened to 64 bits because b - a can overflow int, as with a negative a and a large b.
  uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(b) - a);
  // Scales the draw by multiply and shift: for a span of 10, a draw of 0x80000000 gives 5. The
  // result stays below span, so b is never returned.
  uint64_t r = (static_cast<uint64_t>(Gen().Next()) * span) >> 32;
  return static_cast<int>(a + static_cast<int64_t>(r));
}

float Random::value() {
  // 24 random bits over 2^24 - 1 steps: 0 and 1 are both reachable.
  return static_cast<float>(Gen().Next() >> 8) / 16777215.0f;
}

float Random::Range(float a, float b) {
  float t = value();
  float r = a + (b - a) * t;
  // Keep rounding from stepping past either end.
  if (a <= b) return r < a ? a : (r > b ? b : r);
  // With a above b the interpolation runs downward, so the clamp's bounds trade places.
  return r > a ? a : (r < b ? b : r);
}

Vector3 Random::insideUnitSphere() {
  for (;;) {
    // Braces fix the evaluation order, so x, y and z take successive draws.
    Vector3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Vector3 Random::onUnitSphere() {
  for (;;) {
    Vector3 p = insideUnitSphere();
    // Points very near the centre are redrawn, since their length is too small to divide by
    // reliably.
    if (p.sqrMagnitude() > 1e-6f) return p.normalized();
  }
}

Vector2 Random::insideUnitCircle() {
  for (;;) {
    Vector2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
    if (p.sqrMagnitude() <= 1.0f) return p;
  }
}

Quaternion Random::rotation() {
  return Quaternion::Euler(Range(0.0f, 360.0f), Range(0.0f, 360.0f), Range(0.0f, 360.0f));
}

}  // namespace sl
