// Drawing into memory, a nine-slice sprite is composed at its size once it has held that size
// for a frame; one that changes size every frame is drawn in pieces and composes nothing.
#include <gtest/gtest.h>

#include "SdlTestSupport.h"
#include "engine/sdl/SdlRenderer.h"

using namespace sdltest;

namespace {

class SdlSlicedCacheTest : public ::testing::Test {
protected:
    SdlSlicedCacheTest() {
        // A 64 x 64 frame: a translucent blue border around an opaque orange centre.
        WritePng(path, 64, 64, [](int x, int y) {
            const bool border = x < 16 || y < 16 || x >= 48 || y >= 48;
            return border ? Color::FromRGBA8(30, 60, 220, 160) : Color::FromRGBA8(230, 140, 20);
        });
        list.canvasWidth = list.canvasHeight = 300;
        list.clearColor = Color::FromRGBA8(20, 200, 20);
    }

    DrawSprite Card(DrawRect dest) const {
        DrawSprite card;
        card.image = path;
        card.dest = dest;
        card.slice = {16, 16, 16, 16};
        return card;
    }
    size_t Composed() { return headless.backend->Renderer().ComposedSlices(); }

    TempFolder folder;
    std::string path = folder.File("card.png");
    Headless headless{300, 300};
    DrawList list;
};

TEST_F(SdlSlicedCacheTest, AStillSpriteIsComposedOnItsSecondFrameAndLooksTheSame) {
    list.Add(Card({20.4f, 30.2f, 201.3f, 150.6f}));
    auto inPieces = headless.Draw(list);
    EXPECT_EQ(Composed(), 0u);
    auto composed = headless.Draw(list);
    EXPECT_EQ(Composed(), 1u);
    auto again = headless.Draw(list);
    EXPECT_EQ(Composed(), 1u);
    int differing = 0;
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 300; ++x) {
            const Rgba a = PixelAt(inPieces.get(), x, y), b = PixelAt(composed.get(), x, y);
            const Color bColor = Color::FromRGBA8(b.r, b.g, b.b, b.a);
            differing += Near(a, bColor, 3) ? 0 : 1;
        }
    }
    // At most the seams inside the sprite, where the pieces overlap by half a pixel.
    EXPECT_LT(differing, 2 * (201 + 150));
}

TEST_F(SdlSlicedCacheTest, ASpriteThatGrowsEveryFrameComposesNothing) {
    for (int step = 0; step < 20; ++step) {
        list.Clear();
        list.canvasWidth = list.canvasHeight = 300;
        list.Add(Card({10, 10, 100.0f + 7.0f * static_cast<float>(step), 80.0f + 5.0f * static_cast<float>(step)}));
        headless.Draw(list);
        EXPECT_EQ(Composed(), 0u) << "step " << step;
    }
    // Once it stops, its last size is composed.
    headless.Draw(list);
    EXPECT_EQ(Composed(), 1u);
}

TEST_F(SdlSlicedCacheTest, TwoEqualSpritesInOneFrameAreNotYetTwoFrames) {
    list.Add(Card({10, 10, 120, 90}));
    list.Add(Card({10, 150, 120, 90}));
    headless.Draw(list);
    EXPECT_EQ(Composed(), 0u);
    headless.Draw(list);
    EXPECT_EQ(Composed(), 1u);  // one picture for both
}

}  // namespace
