// A still screen draws the same picture frame after frame, so a window presents nothing new:
// once its opening has settled, nothing on it moves unless something happens.
#include <gtest/gtest.h>

#include <sstream>

#include "engine/ui/SceneRenderer.h"
#include "server/Popup_TOS.h"
#include "tests/support/SceneDriver.h"

namespace {

std::string Describe(const DrawCommand& command) {
    std::ostringstream out;
    std::visit(
        [&](const auto& c) {
            using T = std::decay_t<decltype(c)>;
            if constexpr (std::is_same_v<T, DrawSprite>) {
                out << "sprite " << c.image << " at " << c.dest.x << "," << c.dest.y << " " << c.dest.width << "x"
                    << c.dest.height << " alpha " << c.color.a;
            } else if constexpr (std::is_same_v<T, DrawText>) {
                out << "text \"" << c.text << "\" at " << c.rect.x << "," << c.rect.y << " alpha " << c.color.a;
            } else if constexpr (std::is_same_v<T, DrawSolidRect>) {
                out << "rect at " << c.rect.x << "," << c.rect.y << " " << c.rect.width << "x" << c.rect.height;
            } else {
                out << "command " << command.index();
            }
        },
        command);
    return out.str();
}

// The first difference between two frames, or "" when they are the same picture.
std::string FirstDifference(const DrawList& a, const DrawList& b) {
    if (a == b) return "";
    const auto& x = a.Commands();
    const auto& y = b.Commands();
    for (size_t i = 0; i < std::min(x.size(), y.size()); ++i) {
        if (!(x[i] == y[i])) return "command " + std::to_string(i) + ": " + Describe(x[i]) + " | " + Describe(y[i]);
    }
    return "sizes " + std::to_string(x.size()) + " and " + std::to_string(y.size());
}

class StillScreenTest : public ::testing::Test {
protected:
    // Lets the opening settle, then compares frames a second apart.
    void ExpectStill() {
        driver.Step(5);
        DrawList before, after;
        SceneRenderer::Build(&driver.GetScene(), before);
        for (int i = 0; i < 3; ++i) {
            driver.Step(1.0 / 3);
            SceneRenderer::Build(&driver.GetScene(), after);
            EXPECT_EQ(FirstDifference(before, after), "") << "after " << (i + 1) << " third(s) of a second";
        }
    }
    SceneDriver driver{SceneDriver::Options{.render = false}};
};

TEST_F(StillScreenTest, TheTermsDialog) {
    driver.OpenDialog<Popup_TOS>(true).Setup(Popup_TOS::TOS_State::NotOptional, [] {});
    ExpectStill();
}

}  // namespace
