/*
 * Checks the in-place shuffles in two ways: a fixed index source pins the exact swap order, and
 * seeded standard generators show that elements survive and that results repeat. The shuffle
 * accepts either kind of generator.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include "framework/extensions/GameExtensionsShuffle.h"

namespace {

// A generator that always answers the same index, to pin the swap order.
struct FixedIndex {
    std::size_t index;
    // Keeps the answer inside the range by using the last index when the fixed one is too large;
    // bound must be at least 1.
    std::size_t Below(std::size_t bound) const { return index < bound ? index : bound - 1; }
};

// The list goes 1234, 4231, 3241, 2341. The returned reference must be the list itself, not a
// copy.
TEST(GameExtensionsShuffle, SwapsFromTheBackWithTheDrawnIndex) {
    // Always drawing 0: n=4 swaps [3]<->[0], n=3 swaps [2]<->[0], n=2 swaps [1]<->[0].
    std::vector<int> list{1, 2, 3, 4};
    FixedIndex zero{0};
    auto& same = GameExtensions::ShuffleList(list, zero);
    EXPECT_EQ(&same, &list);
    EXPECT_EQ(list, (std::vector<int>{2, 3, 4, 1}));
}

// The 2 appears twice because is_permutation also counts repeats, so a lost or doubled element
// would show.
TEST(GameExtensionsShuffle, KeepsTheElementsAndHandlesTinyLists) {
    struct Case {
        const char* name;
        std::vector<int> list;
    };
    const Case cases[] = {{"empty", {}}, {"one", {7}}, {"many", {1, 2, 2, 3, 5, 8, 13, 21}}};
    std::mt19937 rng(12345);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto list = c.list;
        GameExtensions::ShuffleList(list, rng);
        EXPECT_TRUE(std::is_permutation(list.begin(), list.end(), c.list.begin(), c.list.end()));
    }
}

TEST(GameExtensionsShuffle, SameSeedGivesSameOrder) {
    std::array<int, 6> a{0, 1, 2, 3, 4, 5};
    auto b = a;
    std::mt19937 first(99), second(99);
    GameExtensions::ShuffleArray(a, first);
    GameExtensions::ShuffleArray(b, second);
    EXPECT_EQ(a, b);
}

}  // namespace
