// Two games on one machine against the local game server, through the game's own facade: the
// leader invites a friend, the invitation reaches the friend in the form the game reads, the
// party is matched in the team arena (with two players searching alone) or gets a match of its
// own, and plays to the end; then every player's wallet and level, read back as the game reads
// them, are what its result screen showed. The party and rating procedures answer in the
// shapes the game's readers take.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>

#include <nlohmann/json.hpp>

#include "match/ArenaDatas.h"
#include "match/MatchMessageReader.h"
#include "match/OnlineMatchState.h"
#include "party/PartyInviteData.h"
#include "party/PartyInvitationPayload.h"
#include "server/BackendRPCId.h"
#include "tests/match/MatchShownRewards.h"
#include "tests/server/LocalServerFixtures.h"
#include "tests/party/PartyTestWorld.h"
#include "tools/testserver/LocalGameServer.h"

namespace {

using json = nlohmann::json;

std::filesystem::path Fixtures() { return LocalServerFixtures(); }

json Procedures() {
    std::ifstream in(Fixtures() / "procedures.json");
    return json::parse(in);
}

// One game's player: its facade, and its play of the match it joins, reading every message
// through the game's match reader and drawing the hint engine's line whenever its turn opens.
struct LocalPlayer {
    std::unique_ptr<PartyTestClient> client;
    std::unique_ptr<OnlineMatchState> state;
    std::vector<ReceivedMatchMessage> received;
    std::vector<Notification> notifications;
    int32_t coinsBefore = 0;
    int32_t xpBefore = 0;

    NakamaManager& Nakama() const { return *client->nakama; }
    [[nodiscard]] const FinishGameMessage* Finish() const {
        for (const auto& m : received) {
            if (const auto* finish = m.As<FinishGameMessage>()) return finish;
        }
        return nullptr;
    }
    void Read(const MatchData& data) {
        received.push_back(ReadMatchMessage(data.opCode, data.data, state->Players()));
        state->Apply(received.back());
        const bool ownTurn = state->SelfPlayerID() != PlayerID::Player_Unspecified &&
                             state->Waiting() == state->SelfPlayerID() &&
                             received.back().opCode == MatchOpCodes::OpCode_Server_WaitForSelect;
        if (!ownTurn) return;
        if (const auto move = HintMove(*state)) {
            Nakama().SendMatchState(MatchOpCodes::OpCode_Client_WaitForSelectFinished, *move);
        }
    }
};

struct LocalServerPlay : PartyTestWorld {
    LocalServerPlay() {
        LocalGameServerOptions options;
        options.port = 0;
        options.fixtures = Fixtures();
        local = std::make_unique<LocalGameServer>(options);
        const json procedures = Procedures();
        arenasOfServer = ProcessArenaJson(procedures.at("arena_data_config_get").dump());
        levels = TestServerMatches::LevelTable(procedures.at("level_xp_list_items").dump());
    }
    ~LocalServerPlay() override {
        for (auto& player : players) player->Nakama().Shutdown();
        players.clear();
    }

    // A new player of the local server, at level 1 with `xp`, its facade logged in.
    LocalPlayer& Join(const std::string& name, int32_t xp = 0) {
        auto player = std::make_unique<LocalPlayer>();
        player->client = ConnectPartyClient(loop, local->Server(), local->Realtime(), name);
        player->client->nakama->arenaItemDictionary = arenasOfServer;
        local->Server().World().EditAccount(player->client->userId, [&](TestAccount& account) {
            account.metadata = json{{"level", 1}, {"xp", xp}}.dump();
        });
        player->state = std::make_unique<OnlineMatchState>(arenasOfServer);
        player->state->SetSelfUserId(player->client->userId);
        LocalPlayer* raw = player.get();
        raw->Nakama().socket->onMatchData.Add([raw](const MatchData& data) { raw->Read(data); });
        raw->Nakama().socket->onNotifications.Add([raw](const std::vector<Notification>& list) {
            raw->notifications.insert(raw->notifications.end(), list.begin(), list.end());
        });
        player->coinsBefore = json::parse(local->Server().World().Account(player->client->userId)->wallet)["coins"];
        player->xpBefore = xp;
        players.push_back(std::move(player));
        return *players.back();
    }

    // The leader's party of two, the friend joined by the invitation it received.
    void InviteIntoParty(LocalPlayer& leader, LocalPlayer& friendly, const std::string& arena) {
        local->Server().World().SetFriends(leader.client->userId, friendly.client->userId, 0, 0);
        leader.Nakama().mutualFriendsDictionary[friendly.client->userId] = Friend{};
        Await(leader.Nakama().CreateParty(2));
        ASSERT_TRUE(leader.Nakama().currentParty);
        const std::string partyId = leader.Nakama().currentParty->partyId;
        Await(leader.Nakama().SendPartyInvitation(friendly.client->userId, partyId, arena));
        ASSERT_TRUE(RunUntil([&] { return !friendly.notifications.empty(); })) << "the invitation did not arrive";
        const auto& note = friendly.notifications[0];
        EXPECT_EQ(note.code, PartyInvitationPayload::kPartyInvitationCode);
        EXPECT_EQ(note.senderId, leader.client->userId);
        PartyInviteData invitation;
        ASSERT_NO_THROW(invitation = nlohmann::ordered_json::parse(note.content).get<PartyInviteData>());
        EXPECT_EQ(invitation.targetUserId, friendly.client->userId);
        EXPECT_EQ(invitation.partyId, partyId);
        EXPECT_EQ(invitation.ArenaName, arena);
        EXPECT_EQ(local->Server().World().NotificationsOf(friendly.client->userId).size(), 1u);
        EXPECT_EQ(Await(friendly.Nakama().JoinParty(invitation.partyId)), JoinPartyStatus::Ok);
        ASSERT_TRUE(RunUntil([&] { return leader.Nakama().IsPartyFull(); }));
    }

    void PlayToTheEnd(const std::vector<LocalPlayer*>& seated) {
        ASSERT_TRUE(RunUntil(
            [&] {
                return std::all_of(seated.begin(), seated.end(), [](LocalPlayer* p) { return p->Finish() != nullptr; });
            },
            2000000))
            << "the match did not finish";
    }

    int32_t LevelOf(int64_t xp) const {
        int32_t level = 1;
        for (const auto& [number, needed] : levels) {
            if (xp >= needed) level = std::max(level, number);
        }
        return level;
    }

    // The wallet and the level the game reads back are the result screen's: the fee and the
    // shown rewards, the experience by the level table.
    void ExpectReadBackAsShown(LocalPlayer& player, const ArenaItem& arena) {
        SCOPED_TRACE(player.client->nakama->NakamaUsername);
        const auto* finish = player.Finish();
        ASSERT_TRUE(finish);
        const auto shown = MatchShownRewards(arena, *finish, player.client->userId);
        auto profile = Await(player.Nakama().GetSelfNakamaUserData());
        ASSERT_TRUE(profile);
        EXPECT_EQ(player.Nakama().Wallet->Coins,
                  player.coinsBefore - arena.feeCurrencyData.Amount + MatchRewardSum(shown, CurrencyType::Coin));
        const int32_t xp = player.xpBefore + MatchRewardSum(shown, CurrencyType::XP);
        EXPECT_EQ(profile->XP, xp);
        EXPECT_EQ(profile->Level, LevelOf(xp));
    }

    std::unique_ptr<LocalGameServer> local;
    std::map<std::string, ArenaItem> arenasOfServer;
    std::vector<std::pair<int32_t, int64_t>> levels;
    std::vector<std::unique_ptr<LocalPlayer>> players;
};

TEST_F(LocalServerPlay, AnInvitedFriendsPartyIsMatchedInTheTeamArenaAndReadsBackWhatItsScreensShowed) {
    // 80 of the 100 points level 2 takes: a win's 30 reaches it, a loss's 5 does not.
    auto& leader = Join("leader", 80);
    auto& friendly = Join("friend", 80);
    auto& solo1 = Join("solo1", 80);
    auto& solo2 = Join("solo2", 80);
    InviteIntoParty(leader, friendly, "4_8_2");
    ASSERT_FALSE(HasFatalFailure());

    const ArenaItem& arena = arenasOfServer.at("4_8_2");
    leader.Nakama().AddToMatchMakerParty(arena, leader.Nakama().currentParty->partyId);
    ASSERT_TRUE(RunUntil([&] { return leader.Nakama().partyMatchmakerTicket.has_value(); }));
    solo1.Nakama().AddToMatchMaker(arena);
    solo2.Nakama().AddToMatchMaker(arena);
    const std::vector<LocalPlayer*> seated{&leader, &friendly, &solo1, &solo2};
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(seated.begin(), seated.end(), [](LocalPlayer* p) { return !p->client->matched.empty(); });
    })) << "the four were not matched";
    for (auto* player : seated) Await(player->Nakama().JoinMatch(player->client->matched[0]));
    PlayToTheEnd(seated);
    ASSERT_FALSE(HasFatalFailure());

    // The friends played as team-mates, and each game reads back what its screen showed.
    EXPECT_EQ(leader.state->Players().at(PlayerID::Player_One), leader.client->userId);
    EXPECT_EQ(leader.state->Players().at(PlayerID::Player_Three), friendly.client->userId);
    for (auto* player : seated) ExpectReadBackAsShown(*player, arena);
}

// The same server with its matches' clock in the test's hands: it moves a tenth of a second a
// frame while nobody is seated (the bots' wait), then only while a bot's turn is open, a second
// for each of its lines, so a player's own turn never runs out while it waits for the network.
struct LocalServerPlayWithBots : LocalServerPlay {
    LocalServerPlayWithBots() {
        LocalGameServerOptions options;
        options.port = 0;
        options.fixtures = Fixtures();
        options.realTime = false;
        local = std::make_unique<LocalGameServer>(options);
        clock = loop.AddHook(LoopPhase::Update, [this] { Tick(); });
    }
    void Tick() {
        if (matchId.empty()) {
            now += 0.1;
            local->Matches().SetTime(now);
            return;
        }
        auto view = local->Matches().Match(matchId);
        if (!view || view->phase != TestServerMatchGame::Phase::Playing) return;
        const auto index = static_cast<size_t>(ToNumber(view->turn) - 1);
        if (index >= view->seats.size() || !view->seats[index].player.bot || view->linesDrawn == advancedAt) return;
        advancedAt = view->linesDrawn;
        now += 1.01;
        local->Matches().SetTime(now);
    }
    std::string matchId;
    double now = 0;
    int32_t advancedAt = -1;
    LoopHook clock;
};

// A party of two friends searching the team arena alone is seated with two bots after the wait:
// the friends as team-mates, and the matched event names all four seats, so each lobby's versus
// screen has the three other cards to show, the bots' profiles among them. They play to the end
// and read back what their result screens showed.
TEST_F(LocalServerPlayWithBots, AFriendsPartyAloneInTheTeamArenaIsSeatedWithBotsTheMatchedEventNames) {
    auto& leader = Join("leader", 80);
    auto& friendly = Join("friend", 80);
    InviteIntoParty(leader, friendly, "4_8_2");
    ASSERT_FALSE(HasFatalFailure());

    const ArenaItem& arena = arenasOfServer.at("4_8_2");
    leader.Nakama().AddToMatchMakerParty(arena, leader.Nakama().currentParty->partyId);
    const std::vector<LocalPlayer*> seated{&leader, &friendly};
    ASSERT_TRUE(RunUntil([&] {
        return std::all_of(seated.begin(), seated.end(), [](LocalPlayer* p) { return !p->client->matched.empty(); });
    })) << "the party was not matched";
    matchId = leader.client->matched[0].matchId;
    ASSERT_FALSE(matchId.empty());
    const auto view = local->Matches().Match(matchId);
    ASSERT_TRUE(view);
    ASSERT_EQ(view->seats.size(), 4u);
    EXPECT_EQ(view->seats[0].player.userId, leader.client->userId);
    EXPECT_EQ(view->seats[2].player.userId, friendly.client->userId);
    EXPECT_TRUE(view->seats[1].player.bot && view->seats[3].player.bot);

    for (auto* player : seated) {
        SCOPED_TRACE(player->client->nakama->NakamaUsername);
        const auto& matched = player->client->matched[0];
        EXPECT_EQ(matched.matchId, matchId);
        std::vector<std::string> others;
        for (const auto& user : matched.users) {
            if (user.presence.userId != player->client->userId) others.push_back(user.presence.userId);
        }
        ASSERT_EQ(others.size(), 3u) << "the versus screen needs a card for every other seat";
        for (size_t seat : {size_t{1}, size_t{3}}) {
            const auto& bot = view->seats[seat].player;
            EXPECT_NE(std::find(others.begin(), others.end(), bot.userId), others.end());
            const NakamaUserData profile = Await(player->Nakama().GetNakamaUserDataByUserId(bot.userId));
            EXPECT_EQ(profile.UserID, bot.userId);
            EXPECT_EQ(profile.DisplayName, bot.user.DisplayName);
        }
    }

    for (auto* player : seated) Await(player->Nakama().JoinMatch(player->client->matched[0]));
    PlayToTheEnd(seated);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(leader.state->Players().at(PlayerID::Player_Three), friendly.client->userId);
    for (auto* player : seated) ExpectReadBackAsShown(*player, arena);
}

TEST_F(LocalServerPlay, AFullPartysOwnMatchIsPlayedAndItsResultsRated) {
    auto& leader = Join("leader");
    auto& friendly = Join("friend");
    InviteIntoParty(leader, friendly, "2_8_0");
    ASSERT_FALSE(HasFatalFailure());

    const ArenaItem& arena = arenasOfServer.at("2_8_0");
    const auto [created, matchId] = Await(leader.Nakama().CreateFullMatch(arena));
    ASSERT_TRUE(created) << matchId;
    Await(leader.Nakama().JoinMatch(matchId));
    Await(friendly.Nakama().JoinMatch(matchId));
    PlayToTheEnd({&leader, &friendly});
    ASSERT_FALSE(HasFatalFailure());
    for (auto* player : {&leader, &friendly}) ExpectReadBackAsShown(*player, arena);

    // The rating's recent results are the list the game reads: 1 for the match won.
    for (auto* player : {&leader, &friendly}) {
        const auto results = Await(player->Nakama().GetMmrWinRate("2_8_0"));
        const auto& winners = player->Finish()->playerRanking.at(PlayerRank::Rank1);
        const bool won = std::find(winners.begin(), winners.end(), player->client->userId) != winners.end();
        EXPECT_EQ(results, std::vector<int32_t>{won ? 1 : 0});
    }
    EXPECT_TRUE(Await(leader.Nakama().GetMmrWinRate("4_8_2")).empty());

    // A party that is not full is refused in the words the game shows.
    Await(leader.Nakama().LeaveParty());
    const auto [alone, why] = Await(friendly.Nakama().CreateFullMatch(arena));
    EXPECT_FALSE(alone);
    EXPECT_FALSE(why.empty());
}

}  // namespace
