// Whole games on the phone without a screen: bots against bots on the real board, and leaving
// a game while a bot's pick or a view's done is still pending.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <string>

#include "board/OfflineBot.h"
#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "engine/Random.h"
#include "support/HeadlessGame.h"

namespace {

// Plays whole games between a model, a scripted view and a bot, on a virtual clock. The view's
// wait callback asks the bot for a line, the bot answers through a timer on the loop, and the
// tests run the loop until the view has recorded what they look for. The bots go in before Start,
// so the first wait already finds one, and each game is local to its test, so it is destroyed
// before the fixture's loop.
struct OfflineGameTest : ::testing::Test {
    ConsoleCapture console;
    MainLoop loop{std::make_unique<VirtualClock>()};
};

void EverySeatABot(HeadlessGame& game, float strength) {
    game.view.onWait = [&game, strength](PlayerID seat, PickHandler onPick, const std::vector<LineModel>&) {
        game.bot.Play(seat, strength, std::move(onPick));
    };
}

TEST_F(OfflineGameTest, BotGamesOnTheRealBoardEndWithEveryBoxScored) {
    struct Case {
        std::string name;
        int players;
        float strength;
    };
    std::vector<Case> cases;
    for (int players : {2, 4}) {
        for (float strength : {100.0f, 90.0f, 0.0f}) {
            cases.push_back({std::to_string(players) + " seats at " + std::to_string(int(strength)), players, strength});
        }
    }
    // Seeded once for the whole table: each game takes up the random stream where the last one
    // left it, so adding or reordering a case changes the later games.
    Random::Shared().Seed(99);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        HeadlessGame game(PemtarConfig(9, 9), c.players);
        EverySeatABot(game, c.strength);
        game.Start();
        ASSERT_TRUE(loop.RunUntil([&] { return game.view.finished; }, 40000));

        const auto& scores = game.view.lastScores;
        ASSERT_EQ(scores.size(), size_t(c.players));
        int total = 0, best = -1, atBest = 0;
        PlayerID leader = PlayerID::Player_Unspecified;
        for (const auto& [seat, score] : scores) {
            total += score;
            if (score > best) {
                best = score;
                leader = seat;
                // Set to 0 because the line after the branch counts this seat too. Scores 10, 22,
                // 22, 10 end with best 22 and atBest 2, so no winner is expected.
                atBest = 0;
            }
            atBest += score == best;
        }
        // 9 x 9 dots make 8 * 8 = 64 boxes and 8 * 9 + 9 * 8 = 144 lines.
        EXPECT_EQ(total, 64);
        EXPECT_EQ(game.view.winner, atBest == 1 ? leader : PlayerID::Player_Unspecified);
        EXPECT_EQ(game.view.drawn.size(), 144u);
        EXPECT_EQ(game.model.Controller().GetPlayerScores(), scores);
    }
}

TEST_F(OfflineGameTest, ABotHandsItsLineOverOneSecondAfterItsWaitStarts) {
    HeadlessGame game(PemtarConfig(9, 9), 2);
    EverySeatABot(game, 90);
    game.Start();
    loop.RunUntil([&] { return game.view.drawn.size() == 3; }, 1000);
    const auto& steps = game.view.steps;
    int checked = 0;
    // A wait recorded last has no line after it yet and is skipped; the count of 3 below proves
    // that the loop checked something.
    for (size_t i = 0; i + 1 < steps.size(); ++i) {
        if (!steps[i].starts_with("wait")) continue;
        SCOPED_TRACE(i);
        EXPECT_TRUE(steps[i + 1].starts_with("line"));
        EXPECT_NEAR(game.view.times[i + 1] - game.view.times[i], OfflineBot::PickDelaySeconds, 1.5 / 60);
        ++checked;
    }
    EXPECT_EQ(checked, 3);
}

TEST_F(OfflineGameTest, LeavingTheGameDropsAPendingBotPickAndLateDones) {
    std::function<void()> lateDone;
    auto game = std::make_unique<HeadlessGame>(PemtarConfig(9, 9), 2);
    EverySeatABot(*game, 100);
    game->Start();
    loop.RunUntil([&] { return !game->view.steps.empty() && game->view.steps.back().starts_with("wait"); }, 100);
    loop.RunFrame();  // the bot's pick is now half a second from being handed over
    // Without work pending here, the 0 after the reset would prove nothing.
    ASSERT_GT(loop.PendingWork(), 0u);

    // A view that would report its step after the game went keeps only the done it was given.
    struct HoldingView : ScriptedView {
        void SelectLine(PlayerID, LineModel, std::function<void()> done) override { held = std::move(done); }
        std::function<void()> held;
    };
    {
        HoldingView view;
        GameModel model(PemtarConfig(3, 3), 2);
        model.SetGamePort(view);
        model.CommandPort().SelectLine(PlayerID::Player_One, LineModel(true, 0, 0));
        model.Commands()->HandleCommands();
        // A copy, so the callback outlives both the view and the model at the closing brace.
        lateDone = view.held;
    }
    game.reset();
    EXPECT_EQ(loop.PendingWork(), 0u);  // the bot's timer went with its game
    ASSERT_TRUE(lateDone);
    lateDone();
    for (int i = 0; i < 120; ++i) loop.RunFrame();
}

}  // namespace
