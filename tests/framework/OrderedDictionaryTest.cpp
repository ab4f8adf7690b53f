// The ordered dictionary keeps its order and finds every entry by its key through adds, sets,
// removals from the front, middle and end, and a clear.
#include "framework/extensions/OrderedDictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

TEST(OrderedDictionary, LookupsFollowTheOrderThroughAddsAndRemovals) {
    OrderedDictionary<std::string, int> d;
    for (int i = 0; i < 6; ++i) EXPECT_TRUE(d.TryAdd("k" + std::to_string(i), i));
    EXPECT_FALSE(d.TryAdd("k2", 99));
    d.Set("k4", 40);
    d.Set("k6", 6);
    d["k7"] = 7;
    EXPECT_TRUE(d.Erase("k0"));  // front
    EXPECT_TRUE(d.Erase("k3"));  // middle
    EXPECT_TRUE(d.Erase("k7"));  // end
    EXPECT_FALSE(d.Erase("k3"));
    EXPECT_EQ(d.Keys(), (std::vector<std::string>{"k1", "k2", "k4", "k5", "k6"}));
    const std::vector<int> values{1, 2, 40, 5, 6};
    size_t i = 0;
    for (const auto& [key, value] : d) {
        SCOPED_TRACE(key);
        ASSERT_NE(d.Find(key), nullptr);
        EXPECT_EQ(*d.Find(key), values[i++]);
    }
    EXPECT_EQ(d.Find("k0"), nullptr);
    d["k3"] = 3;  // added again, at the end
    EXPECT_EQ(d.Keys().back(), "k3");
    EXPECT_EQ(*d.Find("k3"), 3);
    d.Clear();
    EXPECT_TRUE(d.Empty());
    EXPECT_FALSE(d.ContainsKey("k1"));
    EXPECT_TRUE(d.TryAdd("k1", 1));
    EXPECT_EQ(*d.Find("k1"), 1);
}

}  // namespace
