/*
 * Feeds argument lists to ParseAppOptions, which returns either options or an error text and does
 * not throw for the bad input tried here.
 */
#include "app/AppOptions.h"

#include <gtest/gtest.h>

namespace {

TEST(AppOptions, ReadsEveryOption) {
    auto result = ParseAppOptions({"--headless", "--frames", "5", "--data-dir", "/tmp/x", "--seed", "42",
                                   "--screenshot", "out.png", "--sound", "POP", "--open", "Popup_Message",
                                   "tarnopemtar://game?x"});
    // Stops the test here on a failed parse, before the empty optional is dereferenced below.
    ASSERT_TRUE(result.options);
    const auto& o = *result.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 5);
    EXPECT_EQ(o.dataDir, "/tmp/x");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.screenshotPath, "out.png");
    // The last argument has no option before it and counts as a link; the bare word "hello" in the
    // next test is refused.
    ASSERT_EQ(o.links.size(), 1u);
    EXPECT_EQ(o.sounds, std::vector<std::string>{"POP"});
    EXPECT_EQ(o.open, "Popup_Message");
}

TEST(AppOptions, RefusesBadCommandLines) {
    struct Case {
        const char* name;
        std::vector<std::string> args;
    };
    const Case cases[] = {
        {"unknown option", {"--fullscreen"}},
        {"frames without value", {"--frames"}},
        {"frames not a number", {"--frames", "five"}},
        {"negative frames", {"--frames", "-1"}},
        {"seed with junk", {"--seed", "12x"}},
        {"stray argument", {"hello"}},
        {"sound without a name", {"--sound"}},
        {"open without a name", {"--open"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto result = ParseAppOptions(c.args);
        EXPECT_FALSE(result.options);
        // A refusal has to carry a message to show.
        EXPECT_FALSE(result.error.empty());
    }
}

}  // namespace
