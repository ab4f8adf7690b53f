// The board as a player sees it, drawn with the game's own art: empty boards for two and four
// seats, a game in its middle and a finished board. Each case is written to the gallery folder
// and fails when a picture of the board is missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "board/AvatarData.h"
#include "board/BoardTemplates.h"
#include "board/FoldPathController.h"
#include "board/GameController.h"
#include "board/GameCosmeticManager.h"
#include "board/PemtarPresenter.h"
#include "board/SeatTemplates.h"
#include "engine/Console.h"
#include "engine/Random.h"
#include "engine/Scene.h"
#include "engine/TweenSystem.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/sdl/SdlBackend.h"
#include "engine/ui/SceneRenderer.h"
#include "engine/world/Camera.h"
#include "engine/world/SpriteRenderer.h"
#include "framework/assets/AssetLoader.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "tests/board/support/GalleryBoard.h"

namespace {

// Plays real boards on a loop with a virtual clock and writes chosen moments to PNG files through
// a headless SDL backend. Board loads the configuration, camera, cosmetics and presenter. Play
// then draws lines by the rules and leaves behind the seat to move and the free lines, which the
// hint and banner cases use. Step lets animations run, and Shoot checks the sprites, draws a frame
// and saves it. Board has to come first, since the other helpers work on the presenter and
// configuration it stores.
class BoardGallery : public ::testing::Test {
protected:
    BoardGallery() {
        catalogue = std::make_unique<AssetCatalogue>(AssetCatalogue::DefaultRoot());
        RegisterBoardTemplates(*catalogue);
        SdlBackendOptions options;
        options.headless = true;
        options.framesPerSecond = 0;
        auto created = SdlBackend::Create(loop, options);
        backend = std::move(created.backend);
    }

    PemtarPresenter& Board(int players) {
        config = catalogue->LoadDataAsync<PemtarPresenterConfigScriptableObject>("PemtarPresenterConfigScriptableObject_8x8")
                     .WaitForCompletion();
        // The camera as the game screens set it from the board-size asset.
        auto& cameraObject = scene.CreateObject("Main Camera");
        auto& camera = cameraObject.AddComponent<Camera>();
        camera.orthographicSize = config->cameraSize;
        cameraObject.SetPosition(config->cameraPosition);
        auto data = catalogue->LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject").WaitForCompletion();
        cosmetics = std::make_shared<GameCosmeticManager>(std::make_shared<CosmeticLoader>(std::make_shared<AssetLoader>(), data));
        std::map<PlayerID, AvatarData> seats;
        // Seats count from one, so the loop number is cast straight to a PlayerID. The profiles
        // are left empty because these pictures show no player bar.
        for (int p = 1; p <= players; ++p) seats[static_cast<PlayerID>(p)] = AvatarData({}, static_cast<PlayerID>(p), 0, 3);
        (void)cosmetics->Setup(seats, players);
        AddBoardBackground(scene, *config, *cosmetics);
        board = catalogue->Instantiate(BoardTemplateKeys::Board)->GetComponent<PemtarPresenter>();
        board->Setup(config, players, cosmetics, PlayerID::Player_One);
        loop.SetTargetFrameRate(60);
        return *board;
    }

    // Plays `count` lines of a game by the rules, the seats picking as the game's bots do (with
    // the shared generator seeded, so the pictures stay the same), capturing as it goes.
    void Play(int count, uint64_t seed, int players, float skill) {
        // The rules object lives only for this call, so each Play starts a new game and belongs on
        // a freshly built board. The score callback does nothing, as no score is shown here.
        GameController rules(config->pemtarConfig, [](const PlayerScores&) {}, players);
        board->bottomLeft = false;
        nextSeat = PlayByTheRules(*board, rules, count, seed, skill, [this](int i) {
            board->bottomLeft = (i + 1) % 3 != 0;  // the next line's drag direction
            // Lets the board animate between lines, about three frames at 60 per second. A hundred
            // lines therefore take some five seconds of loop time.
            Step(0.05);
        });
        // Saved before the rules object goes out of scope, so that a test can pick a line for a
        // hint that nobody has drawn.
        freeLines = rules.GetNotConnectedLines();
    }

    void Step(double seconds) {
        // Runs whole frames, so the clock may end up to a frame past the requested time.
        const double until = loop.Time() + seconds;
        while (loop.Time() < until) loop.RunFrame();
    }

    // Every shown picture has its art.
    void ExpectNoMissingPictures() {
        for (size_t i = 0; i < scene.RootCount(); ++i) {
            for (auto* renderer : scene.GetRoot(i)->GetComponentsInChildren<SpriteRenderer>()) {
                // A renderer that is switched off or about to be destroyed is not part of the
                // picture and may lack a sprite without harm.
                if (!renderer->IsEnabled() || renderer->GetGameObject().IsDestroying()) continue;
                EXPECT_NE(renderer->sprite, nullptr) << renderer->GetGameObject().Name() << " shows no picture";
            }
        }
    }

    void Shoot(const std::string& name) {
        ExpectNoMissingPictures();
        // A backend that could not be created is reported here, not in the constructor. ASSERT
        // leaves Shoot only, so the calling test carries on after it.
        ASSERT_NE(backend, nullptr);
        // Only the frame that is kept is drawn: the software renderer takes a while per frame.
        backend->SetDrawListSource([this](DrawList& list) { SceneRenderer::Build(&scene, list); });
        loop.RunFrame();
        std::filesystem::create_directories(PEMTAR_GALLERY_DIR);
        const auto path = std::filesystem::path(PEMTAR_GALLERY_DIR) / (name + ".png");
        ASSERT_TRUE(backend->WriteScreenshot(path.string()));
        EXPECT_GT(std::filesystem::file_size(path), 10000u) << "a drawn board, not a blank frame";
    }

    ConsoleCapture console;
    // Declared ahead of the scene and the tweens because both are built with a reference to it.
    // Members are destroyed in reverse order, so the loop also outlives them.
    MainLoop loop{std::make_unique<VirtualClock>()};
    Scene scene{loop};
    TweenSystem tweens{loop, 3200};
    std::unique_ptr<AssetCatalogue> catalogue;
    std::unique_ptr<SdlBackend> backend;
    std::shared_ptr<const PemtarPresenterConfigScriptableObject> config;
    std::shared_ptr<GameCosmeticManager> cosmetics;
    // Belongs to its object in the scene, not to the fixture. It is null until Board has run,
    // which the lose and draw case uses to recognise its first round.
    PemtarPresenter* board = nullptr;
    PlayerID nextSeat = PlayerID::Player_One;
    std::vector<LineModel> freeLines;
};

TEST_F(BoardGallery, EmptyBoardForTwoSeats) {
    Board(2);
    Step(0.1);
    Shoot("board_empty_2p");
}

TEST_F(BoardGallery, EmptyBoardForFourSeats) {
    Board(4);
    Step(0.1);
    Shoot("board_empty_4p");
}

TEST_F(BoardGallery, MidGameWithCapturesTheLastLineAndAHint) {
    Board(4);
    Play(100, 7, 4, 60);
    // Stops the test here when no line is left, since front() on an empty vector is undefined. A
    // hundred of the 144 lines are drawn, so 44 should be free.
    ASSERT_FALSE(freeLines.empty());
    board->OnShowHint(nextSeat, freeLines.front());
    // The flight takes one second, which leaves 0.6 s for the hint line to be created and seen.
    Step(1.6);  // the tracer arrives and the hint line flashes
    EXPECT_EQ(board->instaciatedHintLineList.size(), 1u);
    Shoot("board_midgame_4p");
}

TEST_F(BoardGallery, AHintTracerOnItsWay) {
    Board(2);
    Play(40, 5, 2, 60);
    ASSERT_FALSE(freeLines.empty());
    board->OnShowHint(nextSeat, freeLines[freeLines.size() / 2]);
    // Inside the one-second flight, so the tracer is caught between its start and the line.
    Step(0.7);
    EXPECT_TRUE(board->hintTrailParticleController->IsFlying());
    Shoot("board_hint_tracer_2p");
}

TEST_F(BoardGallery, FullBoardAtTheEnd) {
    Board(2);
    // Every line of the board: 72 horizontal and 72 vertical.
    Play(144, 11, 2, 80);
    Step(1.5);
    Shoot("board_full_2p");
}

TEST_F(BoardGallery, TheOwnTurnBannerWithADragLine) {
    Board(2);
    Play(20, 3, 2, 60);
    board->OnTurnChanged(PlayerID::Player_One);
    board->OnWaitForSelectOffline(PlayerID::Player_One, {}, freeLines, 15);
    // The drag is set up by hand, with no pointer input. The start point and the renderer's first
    // position are the same dot, and the line runs one dot to the right, from (4, 4) to (5, 4).
    board->startPoint = board->DotPosition(4, 4);
    board->lineRenderer->SetPositionCount(2);
    board->lineRenderer->SetPosition(0, board->startPoint);
    board->lineRenderer->SetPosition(1, board->DotPosition(5, 4));
    board->lineRenderer->SetEnabled(true);
    Step(0.4);
    Shoot("board_own_turn_banner_2p");
}

TEST_F(BoardGallery, TheOtherSeatsTurnBanner) {
    Board(4);
    Play(30, 9, 4, 60);
    // Board sets up Player_One as the own seat, so a turn for Player_Three brings up the banner
    // for somebody else's turn.
    board->OnTurnChanged(PlayerID::Player_Three);
    Step(0.3);
    Shoot("board_other_turn_banner_4p");
}

TEST_F(BoardGallery, TheWinEffectOverAFinishedBoard) {
    Board(2);
    // The same count, seed, seats and skill as the full board case, so the effect lies over that
    // same finished game.
    Play(144, 11, 2, 80);
    board->OnFinishGame(GameFinishState::Winner);
    Step(1.2);
    Shoot("board_finish_win_2p");
}

TEST_F(BoardGallery, TheLoseAndDrawEndsLeaveTheBoardAsItIs) {
    for (auto [state, name] : {std::pair{GameFinishState::Looser, "board_finish_lose_2p"},
                               std::pair{GameFinishState::Tie, "board_finish_draw_2p"}}) {
        SCOPED_TRACE(name);
        // Both rounds share one scene. Without this the first board would still stand under the
        // second and show up in its picture.
        if (board) board->GetGameObject().Destroy();
        Board(2);
        Play(144, 13, 2, 80);
        board->OnFinishGame(state);
        EXPECT_FALSE(board->IsInputEnabled);
        // The win object must stay inactive for a loss and for a draw, while input is switched off
        // in either case.
        EXPECT_FALSE(board->winGameGameObject->ActiveSelf());
        Step(0.5);
        Shoot(name);
    }
}

TEST_F(BoardGallery, AFoldOnASeat) {
    Board(2);
    Play(30, 5, 2, 60);
    auto& seat = scene.CreateObject("Seat");
    seat.SetPosition(board->DotPosition(1, 1));
    auto& fold = seat.AddComponent<FoldPathController>();
    // The template key has to be in place before DoPath starts the fold. The seat is a bare object
    // put on dot (1, 1), so no player bar is needed.
    fold.foldAnimationPrefab = SeatTemplateKeys::FoldAnimation;
    fold.DoPath({});
    Step(0.6);
    Shoot("board_fold");
}

}  // namespace
