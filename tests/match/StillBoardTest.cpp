// A board waiting for a move: between frames only what moves by design changes in its draw list
// (the own turn's pulsing banner and the waiting seat's emptying timer ring), and a window paints
// again only those, never the whole screen.
#include <gtest/gtest.h>

#include <string>

#include "board/Panel_OfflineGame.h"
#include "board/PemtarPresenter.h"
#include "engine/Console.h"
#include "engine/Random.h"
#include "engine/render/DrawList.h"
#include "engine/render/DrawListDamage.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/SceneRenderer.h"
#include "framework/assets/AssetLoader.h"
#include "tests/support/SceneDriver.h"

namespace {

// What may change on a board that waits: the banner over it and a seat's timer ring.
bool MovesByDesign(const DrawCommand& command) {
    if (const auto* text = std::get_if<DrawText>(&command)) return text->text == "نوبت شما";
    if (const auto* sprite = std::get_if<DrawSprite>(&command)) return sprite->image.ends_with("Board/TimerRing.png");
    return false;
}

class StillBoardTest : public ::testing::Test {
protected:
    // A game against a bot, on until the player's first wait is armed and the board's entrance
    // has played.
    void StartAgainstABot() {
        driver.RegisterAssetServices();
        Random::Shared().Seed(7);
        auto& screen = driver.OpenScreen<Panel_OfflineGame>();
        auto assets = AssetLoader().GetPemtarPresenterConfigScriptableObject<PemtarPresenterConfigScriptableObject>(8);
        screen.Setup(assets.asset, GamePlatform::OfflineBot, 2);
        const bool armed = driver.Loop().RunUntil([&screen] {
            auto* board = screen.pemtarPresenter.Get();
            return board && board->waitSelectAction && board->IsInputEnabled;
        }, 2000);
        ASSERT_TRUE(armed);
        driver.Step(2);
        ASSERT_NE(screen.pemtarPresenter.Get(), nullptr);
        ASSERT_TRUE(screen.pemtarPresenter->waitSelectAction) << "still the player's turn";
    }

    ConsoleCapture console;
    SceneDriver driver{SceneDriver::Options{.render = true, .window = true, .width = 540, .height = 960}};
};

TEST_F(StillBoardTest, AWaitingBoardChangesOnlyItsTurnBannerAndTheTimerRingAndPaintsOnlyThose) {
    StartAgainstABot();
    SdlBackend* backend = driver.Backend();
    ASSERT_NE(backend, nullptr);
    DrawList before;
    SceneRenderer::Build(&driver.GetScene(), before);
    int changedFrames = 0;
    for (int frame = 0; frame < 90; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const auto presented = backend->FramesPresented();
        driver.Frames(1);
        DrawList after;
        SceneRenderer::Build(&driver.GetScene(), after);
        ASSERT_EQ(after.Size(), before.Size()) << "nothing comes or goes while the board waits";
        for (size_t i = 0; i < after.Size(); ++i) {
            if (after.Commands()[i] == before.Commands()[i]) continue;
            EXPECT_TRUE(MovesByDesign(before.Commands()[i]) && MovesByDesign(after.Commands()[i])) << "command " << i;
        }
        if (backend->FramesPresented() != presented) {
            ++changedFrames;
            EXPECT_GE(backend->LastFrameAreas(), 1u) << "painted in part";
            EXPECT_LE(backend->LastFrameAreas(), 2u) << "the banner and the ring";
        }
        before = std::move(after);
    }
    EXPECT_GT(changedFrames, 0) << "the banner pulses and the ring empties";
}

}  // namespace
