/*
 * Runs one shared generator state through seeding, raw 32-bit draws and the ranges built on them.
 * A draw advances the state, so adding or reordering calls changes the results that follow.
 */
#include "engine/core/Random.h"

namespace eng {
namespace {
// xoshiro128** seeded through splitmix64: fast, small, the same on every platform.
struct Gen {
  uint32_t s[4] = {0x9E3779B9u, 0x243F6A88u, 0xB7E15162u, 0x12345678u};
};
Gen& gen() {
  static Gen g;
  return g;
}
uint64_t SplitMix(uint64_t& x) {
  uint64_t z = (x += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}
// k must be 1..31, since a shift by 32 is undefined; the callers here use 7, 9 and 11 as shifts or
// turns within that range.
uint32_t Rotl(uint32_t x, int k) { return (x << k) | (x >> (32 - k)); }
}  // namespace

void Random::InitState(uint64_t seed) {
  uint64_t x = seed;
  uint64_t a = SplitMix(x), b = SplitMix(x);
  Gen& g = gen();
  g.s[0] = static_cast<uint32_t>(a);
  g.s[1] = static_cast<uint32_t>(a >> 32);
  g.s[2] = static_cast<uint32_t>(b);
  g.s[3] = static_cast<uint32_t>(b >> 32);
  // An all-zero state would stay zero and return 0 forever.
  if ((g.s[0] | g.s[1] | g.s[2] | g.s[3]) == 0) g.s[0] = 1;
}

uint32_t Random::NextU32() {
  uint32_t* s = gen().s;
  const uint32_t result = Rotl(s[1] * 5, 7) * 9;
  const uint32_t t = s[1] << 9;
  s[2] ^= s[0];
  s[3] ^= s[1];
  s[1] ^= s[2];
  s[0] ^= s[3];
  s[2] ^= t;
  s[3] = Rotl(s[3], 11);
  return result;
}

int Random::Range(int min_inclusive, int max_exclusive) {
  if (max_exclusive <= min_inclusive) return min_inclusive;
  // Widened before subtracting, as a range from INT_MIN to INT_MAX overflows int. With a span of
  // 10, a draw of 0x80000000 scales to 5.
  const uint64_t span = static_cast<uint64_t>(static_cast<int64_t>(max_exclusive) - min_inclusive);
  // Multiply-shift keeps it unbiased enough for game use and identical everywhere.
  const uint64_t r = (static_cast<uint64_t>(NextU32()) * span) >> 32;
  return static_cast<int>(min_inclusive + static_cast<int64_t>(r));
}

// 24 bits fit a float exactly, and dividing by 2^24 - 1 lets the largest draw reach 1.
float Random::value() { return static_cast<float>(NextU32() >> 8) / static_cast<float>((1u << 24) - 1); }

float Random::Range(float min_inclusive, float max_inclusive) {
  return min_inclusive + (max_inclusive - min_inclusive) * value();
}

uint64_t Random::State() {
  const Gen& g = gen();
  // Folds the state without advancing it, so reading it does not disturb the sequence.
  return (static_cast<uint64_t>(g.s[0]) << 32 | g.s[1]) ^ (static_cast<uint64_t>(g.s[2]) << 32 | g.s[3]);
}

}  // namespace eng
