// A board waiting for a move, on the phone and in an online match: between frames only what moves
// by design changes in its draw list (the own turn's pulsing banner and the waiting seat's
// emptying timer ring), and a window paints again only those, never the whole screen.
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
#include "tests/match/MatchScreenWorld.h"
#include "tests/support/SceneDriver.h"

namespace {

// What may change on a board that waits: the banner over it and a seat's timer ring.
bool MovesByDesign(const DrawCommand& command) {
    if (const auto* text = std::get_if<DrawText>(&command)) return text->text == "نوبت شما";
    if (const auto* sprite = std::get_if<DrawSprite>(&command)) return sprite->image.Str().ends_with("Board/TimerRing.png");
    return false;
}

// A command as a failure names it: its kind, its picture or text, and where it lands.
std::string Describe(const DrawCommand& command) {
    const DrawRect at = CommandBounds(command, [](const DrawText& text) { return text.rect; });
    std::string what = "a clip";
    if (const auto* sprite = std::get_if<DrawSprite>(&command)) what = "the sprite " + sprite->image.Str();
    if (std::holds_alternative<DrawSolidRect>(command)) what = "a rect";
    if (std::holds_alternative<DrawLine>(command)) what = "a line";
    if (const auto* text = std::get_if<DrawText>(&command)) what = "the label \"" + text->text + "\"";
    return what + " at " + std::to_string(at.x) + ", " + std::to_string(at.y) + " (" + std::to_string(at.width) + " x " +
           std::to_string(at.height) + ")";
}

// Frames of a waiting board: each one's draw list against the one before, every difference on
// something that moves by design; returns how many frames differed.
int ChangedFramesOfAWaitingBoard(SceneDriver& driver, int frames) {
    DrawList before;
    SceneRenderer::Build(&driver.GetScene(), before);
    int changed = 0;
    for (int frame = 0; frame < frames; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        driver.Frames(1);
        DrawList after;
        SceneRenderer::Build(&driver.GetScene(), after);
        EXPECT_EQ(after.Size(), before.Size()) << "nothing comes or goes while the board waits";
        if (after.Size() != before.Size()) return changed;
        bool differs = false;
        for (size_t i = 0; i < after.Size(); ++i) {
            if (after.Commands()[i] == before.Commands()[i]) continue;
            differs = true;
            EXPECT_TRUE(MovesByDesign(before.Commands()[i]) && MovesByDesign(after.Commands()[i]))
                << Describe(before.Commands()[i]) << " became " << Describe(after.Commands()[i]);
        }
        changed += differs;
        before = std::move(after);
    }
    return changed;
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
    int paintedFrames = 0;
    for (int frame = 0; frame < 90; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        const auto presented = backend->FramesPresented();
        ASSERT_LE(ChangedFramesOfAWaitingBoard(driver, 1), 1);
        if (backend->FramesPresented() == presented) continue;
        ++paintedFrames;
        EXPECT_GE(backend->LastFrameAreas(), 1u) << "painted in part";
        EXPECT_LE(backend->LastFrameAreas(), 2u) << "the banner and the ring";
    }
    EXPECT_GT(paintedFrames, 0) << "the banner pulses and the ring empties";
}

struct StillOnlineBoard : MatchScreenWorld {};

TEST_F(StillOnlineBoard, AnOnlineBoardWaitingForTheOwnMoveChangesOnlyItsTurnBannerAndTheTimerRing) {
    ScriptedMatch();
    Open();
    Start("2_8_0", PlayerID::Player_One, {"opp"});
    OpenTurn(PlayerID::Player_One);
    Settle();
    driver.Step(5.5);  // the versus layer, the board's entrance and the start banner's five seconds
    ASSERT_TRUE(screen->pemtarPresenter && screen->pemtarPresenter->waitSelectAction) << "the own turn waits";
    EXPECT_GT(ChangedFramesOfAWaitingBoard(driver, 60), 0) << "the banner pulses and the ring empties";
}

}  // namespace
