// The test server's match pays what the client shows: the entry fee taken at the start, and at
// the finish each player's reward as the result screen works it out from the finish message (a
// shared rank's share, a team draw split in two), experience included; a player who cannot pay
// the fee is refused before it takes its seat, and a player out of hearts keeps its loss.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "match/MatchMessageCodec.h"
#include "match/MatchMessageReader.h"
#include "match/MatchOpCodes.h"
#include "tests/match/MatchShownRewards.h"
#include "tests/support/TestServerMatchGame.h"

namespace {

using M = MatchOpCodes;

struct Move {
    int32_t seat;
    bool horizontal;
    int32_t x;
    int32_t y;
};

ArenaItem SmallArena(const std::string& name, int32_t players, ArenaTypeEnum type) {
    ArenaItem arena;
    arena.name = name;
    arena.playerCount = players;
    arena.arenaType = type;
    arena.boxCount = 2;  // four boxes: a whole match in a dozen lines
    arena.feeCurrencyData = CurrencyData{CurrencyType::Coin, 200};
    arena.virtualCurrencyWinnerFirst = {{CurrencyType::Coin, 350}, {CurrencyType::XP, 30}};
    arena.virtualCurrencyWinnerSecond = {{CurrencyType::Coin, 150}, {CurrencyType::XP, 20}};
    arena.virtualCurrencyLooser = {{CurrencyType::XP, 5}};
    return arena;
}

bool Holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// One match of the game on its own: wallets in a map, every message kept.
struct Table {
    explicit Table(const ArenaItem& arena, int32_t coins = 1000) {
        TestMatchSettings settings;
        settings.arena = arena;
        std::vector<TestMatchPlayer> players;
        for (int32_t i = 1; i <= arena.playerCount; ++i) {
            TestMatchPlayer player;
            player.userId = "user" + std::to_string(i);
            player.user.Id = player.userId;
            players.push_back(player);
            wallets[player.userId] = {coins, 100};
        }
        game = std::make_unique<TestServerMatchGame>(
            settings, players,
            [this](const std::string& userId, int32_t c, int32_t g) -> std::optional<std::pair<int32_t, int32_t>> {
                auto& wallet = wallets[userId];
                if (wallet.first + c < 0 || wallet.second + g < 0) return std::nullopt;
                wallet = {wallet.first + c, wallet.second + g};
                return wallet;
            },
            [this](TestMatchMessage message) { sent.push_back(std::move(message)); }, 0);
        game->SetProgress([this](const std::string& userId, int32_t gained, PlayerRank rank) {
            xp[userId] += gained;
            ranks[userId] = rank;
        });
    }
    std::string Id(int32_t seat) const { return "user" + std::to_string(seat); }
    void JoinAll() {
        for (int32_t seat = 1; seat <= static_cast<int32_t>(wallets.size()); ++seat) game->Joined(Id(seat), 0);
    }
    void Play(const std::vector<Move>& moves, double now = 1) {
        for (const auto& move : moves) {
            WaitForSelectFinishedMessage line;
            line.player_id = static_cast<PlayerID>(move.seat);
            line.horizontal = move.horizontal;
            line.x = move.x;
            line.y = move.y;
            game->Received(Id(move.seat), ToNumber(M::OpCode_Client_WaitForSelectFinished),
                           MatchMessageCodec::Encode(line), now);
        }
    }
    // The messages of one op code that reached `userId`.
    std::vector<TestMatchMessage> To(const std::string& userId, M code) const {
        std::vector<TestMatchMessage> of;
        for (const auto& m : sent) {
            if (m.opCode == ToNumber(code) && Holds(m.to, userId)) of.push_back(m);
        }
        return of;
    }
    SeatMap<std::string> Seats() const {
        SeatMap<std::string> seats;
        for (int32_t seat = 1; seat <= static_cast<int32_t>(wallets.size()); ++seat) {
            seats[static_cast<PlayerID>(seat)] = Id(seat);
        }
        return seats;
    }

    std::map<std::string, std::pair<int32_t, int32_t>> wallets;
    std::map<std::string, int32_t> xp;
    std::map<std::string, PlayerRank> ranks;
    std::vector<TestMatchMessage> sent;
    std::unique_ptr<TestServerMatchGame> game;
};

TEST(TestServerMatchEconomy, EachPlayerIsPaidWhatItsResultScreenShows) {
    struct Case {
        const char* name;
        ArenaItem arena;
        std::vector<Move> moves;
        std::vector<int32_t> boxes;  // each seat's, to know the case is the one meant
    };
    const std::vector<Case> cases{
        {"two seats, a draw: each gets the draw share of the first place",
         SmallArena("2_8_0", 2, ArenaTypeEnum::Normal),
         {{1, false, 1, 0}, {2, true, 0, 0}, {1, false, 2, 1}, {2, true, 1, 2}, {1, false, 1, 1}, {2, true, 0, 2},
          {1, true, 0, 1}, {2, false, 0, 0}, {2, true, 1, 1}, {2, false, 2, 0}, {1, false, 0, 1}, {1, true, 1, 0}},
         {2, 2}},
        {"two seats, decided: the first place and the loser's reward",
         SmallArena("2_8_0", 2, ArenaTypeEnum::Normal),
         {{1, false, 0, 0}, {2, true, 1, 2}, {1, false, 1, 0}, {2, true, 0, 2}, {1, true, 0, 0}, {2, false, 1, 1},
          {1, false, 2, 1}, {2, true, 1, 1}, {2, true, 1, 0}, {1, false, 2, 0}, {1, true, 0, 1}, {1, false, 0, 1}},
         {3, 1}},
        {"four seats, two share the second place",
         SmallArena("4_8_0", 4, ArenaTypeEnum::Normal),
         {{1, false, 1, 1}, {2, false, 2, 0}, {3, true, 1, 0}, {4, true, 0, 2}, {1, false, 2, 1}, {2, false, 0, 1},
          {3, true, 0, 1}, {3, true, 1, 2}, {4, true, 1, 1}, {4, false, 0, 0}, {1, true, 0, 0}, {2, false, 1, 0}},
         {0, 2, 1, 1}},
        {"team arena, a draw: the first place split between the two teams",
         SmallArena("4_8_2", 4, ArenaTypeEnum::Team),
         {{1, true, 0, 1}, {2, false, 1, 1}, {3, false, 0, 0}, {4, false, 0, 1}, {1, true, 0, 0}, {2, false, 1, 0},
          {2, true, 0, 2}, {2, false, 2, 0}, {3, false, 2, 1}, {4, true, 1, 2}, {1, true, 1, 1}, {1, true, 1, 0}},
         {2, 2, 0, 0}},
        {"team arena, decided: the winning team's first place",
         SmallArena("4_8_2", 4, ArenaTypeEnum::Team),
         {{1, true, 1, 2}, {2, false, 1, 0}, {3, false, 0, 1}, {4, true, 0, 2}, {1, false, 2, 1}, {2, true, 0, 1},
          {3, true, 0, 0}, {4, true, 1, 1}, {1, false, 0, 0}, {1, true, 1, 0}, {2, false, 2, 0}, {2, false, 1, 1}},
         {1, 3, 0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Table table(c.arena);
        table.JoinAll();
        // The fee goes when the match starts.
        for (const auto& [userId, wallet] : table.wallets) EXPECT_EQ(wallet.first, 800) << userId;
        table.Play(c.moves);
        ASSERT_EQ(table.game->CurrentPhase(), TestServerMatchGame::Phase::Over);
        const auto scored = table.To(table.Id(1), M::OpCode_Server_ScoreChanged);
        ASSERT_FALSE(scored.empty());
        const auto lastScores = ReadMatchMessage(scored.back().opCode, scored.back().body);
        const auto* scores = lastScores.As<ScoresMessage>();
        ASSERT_TRUE(scores);
        for (size_t seat = 0; seat < c.boxes.size(); ++seat) {
            EXPECT_EQ(scores->scores.at(static_cast<PlayerID>(seat + 1)), c.boxes[seat]);
        }
        const auto finishes = table.To(table.Id(1), M::OpCode_Server_FinishGame);
        ASSERT_EQ(finishes.size(), 1u);
        const auto read = ReadMatchMessage(finishes[0].opCode, finishes[0].body, table.Seats());
        const auto* finish = read.As<FinishGameMessage>();
        ASSERT_TRUE(finish) << read.why;
        for (int32_t seat = 1; seat <= c.arena.playerCount; ++seat) {
            SCOPED_TRACE("seat " + std::to_string(seat));
            const std::string id = table.Id(seat);
            const auto shown = MatchShownRewards(c.arena, *finish, id);
            EXPECT_EQ(table.wallets.at(id).first, 800 + MatchRewardSum(shown, CurrencyType::Coin));
            EXPECT_EQ(table.wallets.at(id).second, 100 + MatchRewardSum(shown, CurrencyType::Gem));
            EXPECT_EQ(table.xp[id], MatchRewardSum(shown, CurrencyType::XP));
        }
    }
}

// The share of a draw in plain figures.
TEST(TestServerMatchEconomy, ADrawOfTwoPaysHalfOfSeventyPercentOfTheFirstPlaceCutToTens) {
    Table table(SmallArena("2_8_0", 2, ArenaTypeEnum::Normal));
    table.JoinAll();
    table.Play({{1, false, 1, 0}, {2, true, 0, 0}, {1, false, 2, 1}, {2, true, 1, 2}, {1, false, 1, 1}, {2, true, 0, 2},
                {1, true, 0, 1}, {2, false, 0, 0}, {2, true, 1, 1}, {2, false, 2, 0}, {1, false, 0, 1}, {1, true, 1, 0}});
    // 350 coins: 70 % is 245, half is 122, cut to 120; the experience is not shared.
    EXPECT_EQ(table.wallets.at("user1").first, 800 + 120);
    EXPECT_EQ(table.wallets.at("user2").first, 800 + 120);
    EXPECT_EQ(table.xp.at("user1"), 30);
    EXPECT_EQ(table.ranks.at("user2"), PlayerRank::Rank1);
}

TEST(TestServerMatchEconomy, APlayerWhoCannotPayTheFeeIsRefusedBeforeItsSeat) {
    Table table(SmallArena("2_8_0", 2, ArenaTypeEnum::Normal));
    table.wallets["user2"].first = 199;
    EXPECT_EQ(table.game->JoinRefusal("user1"), "");
    EXPECT_EQ(table.game->JoinRefusal("user2"), "not enough currency to pay the entry fee");
    table.game->Joined("user1", 0);
    table.game->Joined("user2", 0);  // a join the socket refused never reaches the match
    EXPECT_EQ(table.game->CurrentPhase(), TestServerMatchGame::Phase::WaitingForPlayers);
    EXPECT_FALSE(table.game->Seats()[1].joined);
    EXPECT_TRUE(table.To("user2", M::OpCode_Server_WaitGameGetReady).empty());
    // Nobody paid: the match that cannot start is cancelled with every wallet as it was.
    table.game->Tick(20.5);
    EXPECT_EQ(table.To("user1", M::OpCode_Server_MatchCancelled).size(), 1u);
    EXPECT_EQ(table.wallets.at("user1").first, 1000);
    EXPECT_EQ(table.wallets.at("user2").first, 199);

    // With the fee in the wallet the same player is let in, and pays when the match starts.
    Table paying(SmallArena("2_8_0", 2, ArenaTypeEnum::Normal));
    paying.wallets["user2"].first = 200;
    EXPECT_EQ(paying.game->JoinRefusal("user2"), "");
    paying.JoinAll();
    EXPECT_EQ(paying.game->CurrentPhase(), TestServerMatchGame::Phase::Playing);
    EXPECT_EQ(paying.wallets.at("user2").first, 0);
}

TEST(TestServerMatchEconomy, APlayerOutOfHeartsKeepsItsLossWhileTheOtherIsRefunded) {
    Table table(SmallArena("2_8_0", 2, ArenaTypeEnum::Normal));
    table.JoinAll();
    // Seat one lets three turns run out; seat two plays a line in each of its own.
    double now = 0;
    const std::vector<Move> seatTwo{{2, true, 0, 0}, {2, true, 1, 0}};
    for (int turn = 0; turn < 3; ++turn) {
        now += 15.01;
        table.game->Tick(now);
        if (turn < 2) table.Play({seatTwo[static_cast<size_t>(turn)]}, now);
    }
    ASSERT_EQ(table.game->CurrentPhase(), TestServerMatchGame::Phase::Over);
    EXPECT_TRUE(table.game->Seats()[0].lost);
    EXPECT_EQ(table.To("user1", M::OpCode_Server_LooserUser).size(), 1u);
    // The loser hears of its loss only, and its fee stays gone; the other is refunded.
    EXPECT_TRUE(table.To("user1", M::OpCode_Server_ScoreLimitNotReached).empty());
    EXPECT_EQ(table.To("user2", M::OpCode_Server_ScoreLimitNotReached).size(), 1u);
    EXPECT_EQ(table.wallets.at("user1").first, 800);
    EXPECT_EQ(table.wallets.at("user2").first, 1000);
}

TEST(TestServerMatchEconomy, APlayerBackBeforeTheStartIsGreetedAgain) {
    Table table(SmallArena("2_8_0", 2, ArenaTypeEnum::Normal));
    table.game->Joined("user1", 0);
    table.game->Disconnected("user1", 1);
    table.game->Joined("user1", 2);
    const auto greetings = table.To("user1", M::OpCode_Server_WaitGameGetReady);
    ASSERT_EQ(greetings.size(), 2u);
    EXPECT_EQ(greetings[1].body, greetings[0].body);
    EXPECT_EQ(table.game->CurrentPhase(), TestServerMatchGame::Phase::WaitingForPlayers);
    table.game->Joined("user2", 3);
    EXPECT_EQ(table.game->CurrentPhase(), TestServerMatchGame::Phase::Playing);
    EXPECT_EQ(table.To("user1", M::OpCode_Server_StartGame).size(), 1u);
    EXPECT_EQ(table.wallets.at("user1").first, 800);  // the fee once, at the start
}

}  // namespace
