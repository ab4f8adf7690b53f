#include "engine/Random.h"

#include <algorithm>
#include <random>
#include <utility>

namespace {

std::uint64_t SplitMix64(std::uint64_t& x) {
    x += 0x9e3779b97f4a7c15ULL;
    std::uint64_t z = x;
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

std::uint64_t RotateLeft(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }

std::uint64_t OsSeed() {
    std::random_device device;
    return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// 2^24: a float holds every multiple of 1/2^24 in [0, 1] exactly.
constexpr std::uint64_t kFloatSteps = 1ULL << 24;

}  // namespace

Random& Random::Shared() {
    static Random shared;
    return shared;
}

Random::Random() : Random(OsSeed()) {}

Random::Random(std::uint64_t seed) { Seed(seed); }

void Random::Seed(std::uint64_t seed) {
    // splitmix64 never yields four zero words from one seed, which xoshiro cannot leave.
    for (auto& word : state) word = SplitMix64(seed);
}

std::uint64_t Random::Next() {
    const std::uint64_t result = RotateLeft(state[1] * 5, 7) * 9;
    const std::uint64_t t = state[1] << 17;
    state[2] ^= state[0];
    state[3] ^= state[1];
    state[1] ^= state[2];
    state[0] ^= state[3];
    state[2] ^= t;
    state[3] = RotateLeft(state[3], 45);
    return result;
}

std::uint64_t Random::Below(std::uint64_t bound) {
    if (bound == 0) return 0;
    // Draws below the threshold would make the low values more likely; 2^64 - threshold is a
    // multiple of bound.
    const std::uint64_t threshold = (0 - bound) % bound;
    for (;;) {
        const std::uint64_t x = Next();
        if (x >= threshold) return x % bound;
    }
}

int Random::Range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const auto span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    return static_cast<int>(static_cast<std::int64_t>(minInclusive) + static_cast<std::int64_t>(Below(span)));
}

float Random::Value() { return static_cast<float>(Below(kFloatSteps + 1)) / static_cast<float>(kFloatSteps); }

float Random::Range(float minInclusive, float maxInclusive) {
    if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
    const float t = Value();
    if (t >= 1.0f) return maxInclusive;
    // In double so a span wider than float's range (-FLT_MAX to FLT_MAX) stays finite; the clamp
    // keeps rounding from stepping past the top.
    const double lo = minInclusive;
    const double value = lo + (static_cast<double>(maxInclusive) - lo) * static_cast<double>(t);
    return std::min(static_cast<float>(value), maxInclusive);
}

double Random::NextDouble() { return static_cast<double>(Next() >> 11) * 0x1.0p-53; }
