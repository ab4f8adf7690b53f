#pragma once
// The game's random source. One shared generator (`Random::Shared()`), seeded from the OS at
// start and reseeded by `--seed N` so a run can be repeated draw for draw. The generator and the
// range mapping are our own (xoshiro256** over a splitmix64 seed, unbiased rejection for ranges),
// so a seed gives the same sequence on every compiler and standard library.
//
// It also meets the standard's UniformRandomBitGenerator requirements, so std::shuffle and the
// std distributions accept it directly.
#include <array>
#include <cstdint>
#include <limits>

class Random {
public:
    using result_type = std::uint64_t;

    // The one generator the game shares. The same object for the life of the program.
    static Random& Shared();

    Random();  // seeded from std::random_device
    explicit Random(std::uint64_t seed);

    void Seed(std::uint64_t seed);

    // A whole number in [minInclusive, maxExclusive). An empty range (max <= min) gives min.
    [[nodiscard]] int Range(int minInclusive, int maxExclusive);
    // A number in [minInclusive, maxInclusive], both ends reachable. Swapped ends are accepted.
    [[nodiscard]] float Range(float minInclusive, float maxInclusive);
    // A number in [0, 1], both ends included.
    [[nodiscard]] float Value();
    // A number in [0, 1), for callers that must never see 1.
    [[nodiscard]] double NextDouble();
    // A whole number in [0, bound); bound 0 gives 0.
    [[nodiscard]] std::uint64_t Below(std::uint64_t bound);

    static constexpr result_type min() { return 0; }
    static constexpr result_type max() { return std::numeric_limits<result_type>::max(); }
    result_type operator()() { return Next(); }

private:
    [[nodiscard]] std::uint64_t Next();

    std::array<std::uint64_t, 4> state{};
};
