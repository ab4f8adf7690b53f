#pragma once
// GameExtensions: shuffling lists in place.
#include <array>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

#include "engine/Random.h"

namespace detail {

// A whole number in [0, bound) from any standard random bit generator; a generator that
// offers its own unbiased `Below` (the game's shared one does) is asked directly, so a seed
// repeats on every standard library.
template <typename Rng>
std::size_t DrawBelow(Rng& rng, std::size_t bound) {
    if constexpr (requires { { rng.Below(std::uint64_t{bound}) } -> std::convertible_to<std::uint64_t>; }) {
        return static_cast<std::size_t>(rng.Below(bound));
    } else {
        return std::uniform_int_distribution<std::size_t>(0, bound - 1)(rng);
    }
}

template <typename Container, typename Rng>
void FisherYates(Container& items, Rng& rng) {
    for (std::size_t n = items.size(); n > 1; --n) {
        const std::size_t k = DrawBelow(rng, n);
        using std::swap;
        swap(items[n - 1], items[k]);
    }
}

}  // namespace detail

namespace GameExtensions {

// Shuffles in place (Fisher-Yates from the back) and hands the same list back.
template <typename T, typename Rng>
std::vector<T>& ShuffleList(std::vector<T>& list, Rng& rng) {
    detail::FisherYates(list, rng);
    return list;
}
template <typename T>
std::vector<T>& ShuffleList(std::vector<T>& list) {
    return ShuffleList(list, Random::Shared());
}
template <typename T, std::size_t N, typename Rng>
std::array<T, N>& ShuffleArray(std::array<T, N>& array, Rng& rng) {
    detail::FisherYates(array, rng);
    return array;
}
template <typename T, std::size_t N>
std::array<T, N>& ShuffleArray(std::array<T, N>& array) {
    return ShuffleArray(array, Random::Shared());
}

}  // namespace GameExtensions
