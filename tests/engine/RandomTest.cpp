/*
 * Checks the generator's repeatability, its ranges and the evenness of its draws. Integer ranges
 * leave out their maximum while float ranges may include it. Every generator is given a fixed
 * seed, so the statistical checks draw the same numbers on each run.
 */
#include "engine/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <numeric>
#include <set>
#include <vector>

namespace {

TEST(RandomTest, SameSeedRepeatsTheSequenceAndReseedRestartsIt) {
    Random a(42);
    Random b(42);
    std::vector<int> first;
    for (int i = 0; i < 50; ++i) {
        first.push_back(a.Range(0, 1000));
        EXPECT_EQ(first.back(), b.Range(0, 1000));
    }
    a.Seed(42);
    for (int i = 0; i < 50; ++i) EXPECT_EQ(a.Range(0, 1000), first[static_cast<size_t>(i)]);

    Random other(43);
    int same = 0;
    for (int i = 0; i < 50; ++i) same += other.Range(0, 1000) == first[static_cast<size_t>(i)];
    // With 1000 possible values, 50 draws should agree about 0.05 times by chance, so 5 leaves
    // ample room.
    EXPECT_LT(same, 5);
}

TEST(RandomTest, SharedIsOneGeneratorThatSeedMakesRepeatable) {
    Random::Shared().Seed(7);
    const float v1 = Random::Shared().Value();
    const int r1 = Random::Shared().Range(0, 100);
    Random::Shared().Seed(7);
    // The calls must come in the same order as before, since each draw moves the one shared state
    // on.
    EXPECT_EQ(Random::Shared().Value(), v1);
    EXPECT_EQ(Random::Shared().Range(0, 100), r1);
    EXPECT_EQ(&Random::Shared(), &Random::Shared());
}

TEST(RandomTest, IntRangeStaysInsideAndReachesBothEnds) {
    struct Case {
        const char* name;
        int min;
        int max;
        // False only for the whole int range, where 5000 draws can't be expected to hit two
        // particular values among billions.
        bool expectBothEnds;
    };
    const Case cases[] = {
        {"one value", 5, 6, true},
        {"small", 0, 3, true},
        {"negative", -4, -1, true},
        {"across zero", -2, 3, true},
        {"seconds of a lobby mark", 30, 60, true},
        {"whole int range", INT_MIN, INT_MAX, false},
        {"near the top", INT_MAX - 3, INT_MAX, true},
        {"near the bottom", INT_MIN, INT_MIN + 3, true},
    };
    Random random(1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<int> seen;
        for (int i = 0; i < 5000; ++i) {
            const int v = random.Range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            seen.insert(v);
        }
        if (c.expectBothEnds) {
            EXPECT_TRUE(seen.count(c.min));
            // The maximum is exclusive, so the upper end is max - 1: for 30 to 60 that is 59.
            EXPECT_TRUE(seen.count(c.max - 1));
        }
    }
}

TEST(RandomTest, EmptyIntRangeGivesItsMinimum) {
    Random random(3);
    EXPECT_EQ(random.Range(4, 4), 4);
    // Reversed bounds give the first argument and are not swapped, unlike the float version below.
    EXPECT_EQ(random.Range(9, 2), 9);
}

TEST(RandomTest, IntRangeIsEvenAcrossItsValues) {
    Random random(11);
    constexpr int kDraws = 60000;
    std::vector<int> counts(6);
    for (int i = 0; i < kDraws; ++i) ++counts[static_cast<size_t>(random.Range(0, 6))];
    double chiSquare = 0;
    for (const int count : counts) {
        const double expected = kDraws / 6.0;
        // Each of the six values is expected 10,000 times. A count of 10,100 would add 100 * 100 /
        // 10,000 = 1 to the sum.
        chiSquare += (count - expected) * (count - expected) / expected;
    }
    EXPECT_LT(chiSquare, 20.5);  // 5 degrees of freedom, p = 0.001
}

TEST(RandomTest, LargeBoundHasNoModuloBias) {
    // With bound 3 * 2^62 a plain modulo of a 64-bit draw puts half the draws below 2^62.
    Random random(5);
    const std::uint64_t bound = 3ULL << 62;
    int low = 0;
    constexpr int kDraws = 30000;
    for (int i = 0; i < kDraws; ++i) {
        const auto v = random.Below(bound);
        ASSERT_LT(v, bound);
        low += v < (1ULL << 62);
    }
    // An even draw lands in the lowest third of the bound one time in three. The biased method
    // would give about 0.5, far outside the tolerance.
    EXPECT_NEAR(low / static_cast<double>(kDraws), 1.0 / 3.0, 0.02);
}

TEST(RandomTest, FloatValuesStayInsideTheirClosedRange) {
    struct Case {
        const char* name;
        float min;
        float max;
    };
    const Case cases[] = {
        {"unit", 0.0f, 1.0f},
        {"negative", -3.5f, -1.25f},
        {"swapped ends", 2.0f, -2.0f},
        {"single point", 0.75f, 0.75f},
        {"whole float range", -3.4e38f, 3.4e38f},
    };
    Random random(9);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const float lo = std::min(c.min, c.max);
        const float hi = std::max(c.min, c.max);
        double sum = 0;
        for (int i = 0; i < 5000; ++i) {
            const float v = random.Range(c.min, c.max);
            // The span of the widest case, 6.8e38, is more than a float can hold, so computing max
            // - min in float would give infinity.
            ASSERT_TRUE(std::isfinite(v));
            ASSERT_GE(v, lo);
            ASSERT_LE(v, hi);
            sum += v;
        }
        // The mean should be the middle of the range, within 3% of its width: 0.5 plus or minus
        // 0.03 for the unit case. The small constant keeps a tolerance for the single point, whose
        // width is zero.
        EXPECT_NEAR(sum / 5000, (static_cast<double>(lo) + hi) / 2, (static_cast<double>(hi) - lo) * 0.03 + 1e-6);
    }
}

TEST(RandomTest, ValueIsInTheUnitIntervalAndNextDoubleNeverOne) {
    Random random(13);
    for (int i = 0; i < 20000; ++i) {
        const float v = random.Value();
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
        const double d = random.NextDouble();
        ASSERT_GE(d, 0.0);
        ASSERT_LT(d, 1.0);
    }
}

TEST(RandomTest, WorksWithStdShuffleAndRepeatsWithTheSeed) {
    std::vector<int> a(20);
    std::iota(a.begin(), a.end(), 0);
    auto b = a;
    Random ra(21);
    Random rb(21);
    std::shuffle(a.begin(), a.end(), ra);
    std::shuffle(b.begin(), b.end(), rb);
    EXPECT_EQ(a, b);
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> expected(20);
    std::iota(expected.begin(), expected.end(), 0);
    // Sorting back to 0 to 19 proves that nothing was lost or doubled, and the next check that the
    // order did change.
    EXPECT_EQ(sorted, expected);
    EXPECT_NE(a, expected);
}

}  // namespace
