// A nine-slice image drawn at a fractional scale shows no gap between its pieces.
#include <gtest/gtest.h>

#include "SdlTestSupport.h"

using namespace sdltest;

namespace {

TEST(SdlSlicedSeamTest, PiecesMeetWithoutAGapAtAFractionalScale) {
    TempFolder folder;
    Headless headless(400, 400);
    const Color fill = Color::FromRGBA8(200, 60, 60);
    const Color background = Color::FromRGBA8(20, 220, 20);
    const std::string path = folder.File("card.png");
    WritePng(path, 64, 64, [&](int, int) { return fill; });
    DrawList list;
    list.canvasWidth = list.canvasHeight = 400;
    list.clearColor = background;
    DrawSprite card;
    card.image = path;
    card.dest = {37.3f, 41.7f, 301.6f, 287.9f};
    card.slice = {20, 20, 20, 20};
    card.sliceScale = 0.8333f;
    list.Add(card);
    // The first frame draws the pieces; the second the picture composed of them.
    for (const char* drawn : {"in pieces", "composed"}) {
        SCOPED_TRACE(drawn);
        auto frame = headless.Draw(list);
        int gaps = 0;
        for (int y = 46; y < 325; ++y) {
            for (int x = 42; x < 335; ++x) gaps += Near(PixelAt(frame.get(), x, y), background, 40) ? 1 : 0;
        }
        EXPECT_EQ(gaps, 0);
    }
}

}  // namespace
