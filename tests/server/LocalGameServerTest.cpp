// The local game server answers the game: the online-services document points at it, a device
// login gets a starting wallet, every procedure of the table has a JSON reply, and two players
// searching the same arena are matched and play.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include <nlohmann/json.hpp>

#include "framework/extensions/GameExtensions.h"
#include "match/ArenaDatas.h"
#include "sdk/nakama/HttpTransport.h"
#include "server/BackendRPCId.h"
#include "server/NakamaManager.h"
#include "server/OnlineServicesConfig.h"
#include "tests/server/LocalServerFixtures.h"
#include "tests/server/ServerTestFixture.h"
#include "tests/match/MatchTestWorld.h"
#include "tests/support/TestServerMatches.h"
#include "tools/testserver/LocalGameServer.h"

namespace {

std::filesystem::path Fixtures() { return LocalServerFixtures(); }

TEST_F(ServerTest, TheLocalGameServerAnswersEveryProcedure) {
    LocalGameServerOptions options;
    options.port = 0;
    options.fixtures = Fixtures();
    options.seed = 7;
    LocalGameServer local(options);

    HttpTransport transport(&loop);
    const auto document =
        Await(GameExtensions::GetRequest(local.Server().HttpUrl() + "/OnlineServicesConfig.json", 5, transport));
    ASSERT_TRUE(document.has_value());
    auto config = OnlineServicesConfig::Build(*document, true);
    ASSERT_TRUE(config.ok()) << config.error.ToString();
    EXPECT_EQ(config.value.connection.Port, local.Server().Port());

    nakama->SetConnection(config.value.connection);
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    EXPECT_EQ(nakama->Wallet->Coins, 2500);
    EXPECT_EQ(nakama->selfNakamaUserData->Level, 1);
    for (const auto& [name, id] : BackendRPCId::All()) {
        SCOPED_TRACE(std::string(name));
        // The rating's recent results are a list, read below by the game's own reader.
        if (id == BackendRPCId::RPCIdGetMMRWinRate) continue;
        // The group procedures refuse a call without their payload, as the real ones do; their
        // own tests send them one.
        if (id == BackendRPCId::RPCIdGroupCreate || id == BackendRPCId::RPCIdGroupUpdate ||
            id == BackendRPCId::RPCIdGroupChangeName || id == BackendRPCId::RPCIdGroupSendNotification ||
            id == BackendRPCId::RPCIdGroupChannelMessageSend || id == BackendRPCId::RPCIdGroupChannelMessageRemove ||
            id == BackendRPCId::RPCIdGroupUserHasGroup) {
            continue;
        }
        auto reply = Await(nakama->CallRpc(std::string(id), std::nullopt));
        EXPECT_TRUE(reply.is_object());
    }
    EXPECT_TRUE(Await(nakama->GetMmrWinRate("4_8_2")).empty());
    EXPECT_GT(Await(nakama->CallRpc(BackendRPCId::RPCIdTimeUnix, std::nullopt)).value("time", int64_t{0}), 0);
    // Every feature finds an arena by its key and compares its name: the two agree.
    for (const auto& [key, arena] : ProcessArenaJson(Await(nakama->CallRpc("arena_data_config_get", std::nullopt)).dump())) {
        EXPECT_EQ(arena.name, key);
    }
    EXPECT_EQ(Await(nakama->ChangeDisplayName("مهمان")), (StatusTriple{true, 200, ""}));
    Await(nakama->GetCustomAccountData());
    EXPECT_TRUE(nakama->IsChangeDisplayNameFreeUsed);
    EXPECT_EQ(Await(nakama->GetSelfNakamaUserData())->DisplayName, "مهمان");
}

// A server started at a level makes new accounts at it, so what unlocks later can be played.
TEST_F(ServerTest, TheLocalGameServersNewAccountsStartAtItsLevel) {
    LocalGameServerOptions options;
    options.port = 0;
    options.fixtures = Fixtures();
    options.startingLevel = 6;
    LocalGameServer local(options);
    auto data = Connection();
    data.Port = local.Server().Port();
    data.ServerKey = local.Server().GetOptions().serverKey;
    nakama->SetConnection(data);
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    EXPECT_EQ(nakama->selfNakamaUserData->Level, 6);
    EXPECT_EQ(nakama->selfNakamaUserData->XP, 2500) << "the experience level 6 begins at";
    EXPECT_EQ(nakama->Wallet->Coins, 2500);
}

// The tournament runs on the local server's real clock: a player joins with quests, reads the
// chests and the board of the fixture players, and is refused a chest not reached.
TEST_F(ServerTest, TheLocalGameServerRunsTheCashRewardTournament) {
    LocalGameServerOptions options;
    options.port = 0;
    options.fixtures = Fixtures();
    options.seed = 7;
    LocalGameServer local(options);
    auto data = Connection();
    data.Port = local.Server().Port();
    data.ServerKey = local.Server().GetOptions().serverKey;
    nakama->SetConnection(data);
    ASSERT_EQ(Connect(), ConnectCompleteStatus::OK);
    Await(nakama->GetCashRewardQuestsConfig());
    Await(nakama->GetCashRewardChestConfig());
    Await(nakama->JoinCashRewardTournament());
    ASSERT_TRUE(nakama->PalyerCashRewardData);
    EXPECT_TRUE(nakama->PalyerCashRewardData->IsActive);
    EXPECT_FALSE(nakama->PalyerCashRewardData->Quests.empty());
    EXPECT_FALSE(nakama->cashRewardQuests.empty());
    ASSERT_TRUE(nakama->cRRewardConfig && nakama->cRRewardConfig->QuestChests);
    EXPECT_FALSE(nakama->cRRewardConfig->QuestChests->empty());
    EXPECT_FALSE(Await(nakama->ClaimCRTournamentChest(0)).success) << "no keys yet";
    const auto board = Await(nakama->ProcessCRLeaderboard());
    ASSERT_TRUE(board.first);
    EXPECT_FALSE(board.first->empty());
}

// Two games on one machine: each searches the arena of two, both are put in one match, and the
// server runs it to the end. The matches' clock follows the test's virtual one, frame by frame.
TEST_F(ServerTest, TwoPlayersSearchingOneArenaOnTheLocalServerAreMatchedAndPlay) {
    LocalGameServerOptions options;
    options.port = 0;
    options.fixtures = Fixtures();
    options.realTime = false;
    LocalGameServer local(options);
    const auto matchClock = loop.AddHook(LoopPhase::Update, [&] { local.Matches().SetTime(loop.Time()); });
    const auto arenas = DefaultArenaMap();
    std::vector<std::unique_ptr<MatchTestClient>> players;
    for (const char* name : {"a", "b"}) {
        players.push_back(ConnectMatchClient(loop, local.Server(), local.Realtime(), arenas, name, 100));
        MatchTestClient* player = players.back().get();
        player->socket->onMatchData.Add([player](const MatchData& data) {
            player->Read(data);
            if (player->OwnTurnOpened()) (void)player->SendHintLine();
        });
    }
    MatchmakerRequest request;
    request.minCount = request.maxCount = 2;
    request.query = "+properties.gameplayVersion:1 +properties.arenaName:2_8_0";
    request.stringProperties = {{"gameplayVersion", "1"}, {"arenaName", "2_8_0"}};
    for (auto& player : players) {
        auto ticket = player->socket->AddMatchmaker(request);
        ASSERT_TRUE(RunUntil([&] { return ticket.IsCompleted(); }));
        ASSERT_TRUE(ticket.GetResult().ok());
    }
    // The matchmaker groups the tickets at the next tick of the matches' clock.
    ASSERT_TRUE(RunUntil([&] { return !players[0]->matched.empty() && !players[1]->matched.empty(); }));
    const std::string matchId = players[0]->matched[0].matchId;
    ASSERT_FALSE(matchId.empty());
    EXPECT_EQ(players[1]->matched[0].matchId, matchId);
    for (auto& player : players) {
        player->matchId = matchId;
        auto join = player->socket->JoinMatch(matchId);
        ASSERT_TRUE(RunUntil([&] { return join.IsCompleted(); }));
        ASSERT_TRUE(join.GetResult().ok());
    }
    // A whole match: each move is a round trip through the server's thread.
    ASSERT_TRUE(RunUntil(
        [&] {
            return players[0]->Last(MatchOpCodes::OpCode_Server_FinishGame) &&
                   players[1]->Last(MatchOpCodes::OpCode_Server_FinishGame);
        },
        std::chrono::seconds(120)));
    auto view = local.Matches().Match(matchId);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->linesDrawn, 144);
    EXPECT_EQ(players[0]->state->Boxes(), players[1]->state->Boxes());
    for (auto& player : players) player->socket.reset();
}

}  // namespace
