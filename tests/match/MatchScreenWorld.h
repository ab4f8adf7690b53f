#pragma once
// The real online match screen against the test server, headless on the virtual clock: the
// scene with the client's templates and one player's client (MatchScreenPlayer) beside the test
// server. A scripted match (a match with no handler, the test speaking for the server) or one
// of the test server's played matches feeds the screen.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "board/BoardTemplates.h"
#include "board/Popup_LeaveMatch.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/dialogs/Popup_Setting.h"
#include "framework/toasts/ToastMsg.h"
#include "framework/settings/PlayerPrefsData.h"
#include "match/MatchMessageCodec.h"
#include "match/Panel_MatchResult.h"
#include "match/Panel_OnlineGame.h"
#include "server/DeploymentSettings.h"
#include "tests/match/MatchScreenPlayer.h"
#include "tests/match/MatchTestWorld.h"
#include "tests/support/SceneDriver.h"

class MatchScreenRig : public MatchScreenPlayer {
public:
    explicit MatchScreenRig(SceneDriver& sceneDriver) : MatchScreenPlayer(sceneDriver) {
        sync = driver.Loop().AddHook(LoopPhase::EndOfFrame, [this] {
            matches.SetTime(driver.Loop().Time());
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        });
        Hold(ConnectMatchClient(driver.Loop(), server, realtime, arenas, "me", 100), arenas, "آرش");
    }
    // Before the server goes.
    ~MatchScreenRig() { Shutdown(); }
    MatchScreenRig(const MatchScreenRig&) = delete;
    MatchScreenRig& operator=(const MatchScreenRig&) = delete;

    // ---- the server's side of a scripted match
    std::string ScriptedMatch() {
        TestAuthoritativeMatch match;
        match.onData = [this](const MatchData& data) {
            std::lock_guard<std::mutex> lock(sentMutex);
            sent.push_back(data);
        };
        matchId = realtime.CreateAuthoritativeMatch(std::move(match));
        return matchId;
    }
    // Sends one message to the match's members and runs until the screen's player has it.
    void Feed(MatchOpCodes code, const std::string& body) {
        const size_t before = me->received.size();
        ASSERT_TRUE(realtime.BroadcastMatchData(matchId, ToNumber(code), body));
        ASSERT_TRUE(driver.Loop().RunUntil([&] { return me->received.size() > before; }, 200000))
            << "the screen's player did not receive " << MemberName(code);
    }
    template <typename Record>
    void FeedRecord(MatchOpCodes code, const Record& record) {
        Feed(code, MatchMessageCodec::Encode(record));
    }
    // What the screen's player sent with this op code, as the server received it.
    std::vector<MatchData> Sent(MatchOpCodes code) {
        std::lock_guard<std::mutex> lock(sentMutex);
        std::vector<MatchData> of;
        for (const auto& data : sent) {
            if (data.opCode == ToNumber(code)) of.push_back(data);
        }
        return of;
    }
    // Runs a little so that anything the screen sent has reached the server.
    void Settle() {
        for (int i = 0; i < 30; ++i) {
            driver.Frames(1);
            std::this_thread::sleep_for(std::chrono::microseconds(300));
        }
    }

    // The settings dialog's leave, confirmed; `withSettingsUp` runs while the dialog shows.
    void LeaveThroughTheSettings(const std::function<void()>& withSettingsUp = [] {}) {
        ASSERT_TRUE(driver.Tap("SettingsButton"));
        ASSERT_TRUE(driver.Coordinator().PopupIsUp<Popup_Setting>());
        withSettingsUp();
        driver.Step(0.5);
        ASSERT_TRUE(driver.Tap("LeaveMatchButton"));
        ASSERT_TRUE(driver.Coordinator().PopupIsUp<Popup_LeaveMatch>());
        driver.Step(0.5);
        ASSERT_TRUE(driver.Tap("LeaveButton"));
        driver.Frames(2);
        Settle();
    }

    // Whether a toast shows `message` now.
    bool ToastShown(const std::string& message) {
        const std::string shaped = GameExtensions::ToFixFarsi(message);
        for (size_t i = 0; i < driver.GetScene().RootCount(); ++i) {
            for (auto* toast : driver.GetScene().GetRoot(i)->GetComponentsInChildren<ToastMsg>()) {
                auto* text = toast->text.Get();
                if (text && (text->text == message || text->text == shaped)) return true;
            }
        }
        return false;
    }

    static ApiUser User(const std::string& id, const std::string& name) {
        ApiUser user;
        user.Id = id;
        user.Username = name;
        user.DisplayName = name;
        return user;
    }
    static LineDataGrid Grid(size_t outer, size_t inner) { return LineDataGrid(outer, std::vector<LineData>(inner)); }

    // Another client joins the match.
    bool JoinClient(MatchTestClient& client) {
        client.matchId = matchId;
        auto join = client.socket->JoinMatch(matchId);
        if (!driver.Loop().RunUntil([&] { return join.IsCompleted(); }, 1000000)) return false;
        return join.GetResult().ok();
    }
    // Opens the screen and joins the match (the lobby's road when opponents are given).
    Panel_OnlineGame& Open(std::vector<NakamaUserData> opponents = {}) {
        return OpenScreen(matchId, std::move(opponents), arenas.at("2_8_0"));
    }

    // The greeting, the seats and the start of a scripted match, the screen's player in `seat`.
    void Start(const std::string& arena, PlayerID seat, const std::vector<std::string>& others, int32_t hintCost = 10,
               int32_t foldCost = 0) {
        const int32_t count = static_cast<int32_t>(others.size()) + 1;
        WaitGameGetReadyMessage wait;
        wait.your_player_id = seat;
        wait.arena_name = arena;
        wait.turn_time_normal_sec = 15;
        FeedRecord(MatchOpCodes::OpCode_Server_WaitGameGetReady, wait);
        JoinedPlayerMessage joined;
        StartGameSnapshot start;
        start.event_sender_player_id = PlayerID::Player_One;
        size_t next = 0;
        for (int32_t s = 1; s <= count; ++s) {
            const auto at = static_cast<PlayerID>(s);
            const std::string id = at == seat ? me->userId : others[next++];
            joined.players[at] = id;
            start.message.players_nakama_api_user[at] = User(id, at == seat ? "آرش" : "حریف" + std::to_string(s));
            start.message.player_scores[at] = 0;
            start.message.player_health[at] = 3;
            start.message.player_fold_costs[at] = foldCost;
        }
        seats = joined.players;
        FeedRecord(MatchOpCodes::OpCode_Server_JoinedPlayer, joined);
        start.message.player_number = count;
        start.message.dot_count = 9;
        start.message.hint_cost = hintCost;
        FeedRecord(MatchOpCodes::OpCode_Server_StartGame, start);
        ASSERT_TRUE(driver.Loop().RunUntil([&] { return screen->pemtarPresenter && screen->pemtarPresenter->dotsPositions; },
                                           200000));
    }
    // The server opens `seat`'s turn on the board as it stands.
    void OpenTurn(PlayerID seat, LineDataGrid horizontal = Grid(8, 9), LineDataGrid vertical = Grid(9, 8)) {
        ChangeTurnMessage change;
        change.player_id = seat;
        FeedRecord(MatchOpCodes::OpCode_Server_ChangeTurn, change);
        WaitForSelectMessage wait;
        wait.wait_player_id_to_select = seat;
        wait.horizontal_lines = std::move(horizontal);
        wait.vertical_lines = std::move(vertical);
        FeedRecord(MatchOpCodes::OpCode_Server_WaitForSelect, wait);
    }

    TestServer server;
    TestServerRealtime realtime{server};
    TestServerMatches matches{server, realtime};
    std::map<std::string, ArenaItem> arenas = DefaultArenaMap();
    std::string matchId;
    std::map<PlayerID, std::string> seats;
    std::mutex sentMutex;
    std::vector<MatchData> sent;
    LoopHook sync;
};

// The fixture's own scene, made before the rig that uses it.
struct OwnedSceneDriver {
    ConsoleCapture console;
    SceneDriver ownDriver{SceneDriver::Options{false}};
};

struct MatchScreenWorld : ::testing::Test, OwnedSceneDriver, MatchScreenRig {
    MatchScreenWorld() : MatchScreenRig(ownDriver) {}
    ~MatchScreenWorld() override {
        if (HasFailure()) {
            // What the client logged last, to read a failure by.
            const auto& lines = console.Lines();
            for (size_t i = lines.size() > 80 ? lines.size() - 80 : 0; i < lines.size(); ++i) {
                std::fprintf(stderr, "  | %s\n", lines[i].text.c_str());
            }
        }
        // A result screen still reading from the server is let finish: a call left in flight
        // when the socket goes would never end.
        if (auto* result = ownDriver.Coordinator().GetIfPanelIsUp<Panel_MatchResult>(1).second) {
            const WeakRef<Panel_MatchResult> reading(result);
            ownDriver.Loop().RunUntil([&] { return !reading || reading->serverReadsDone; }, 200000);
        }
        ownDriver.Coordinator().CloseAllPanels();
        ownDriver.Frames(2);
    }
};
