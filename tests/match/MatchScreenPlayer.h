#pragma once
// One player's client around the real online match screen, headless on the virtual clock: the
// services the screen finds, the game-server facade holding the player's connected socket as
// the login leaves it, and the screen itself. The player picks its lines on the screen's board
// as a tap would, and what the board shows can be read as text to compare two clients by.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/BoxPresenter.h"
#include "board/HintProcessor.h"
#include "framework/core/ClientCoordinator.h"
#include "match/MatchmakerData.h"
#include "match/Panel_MatchResult.h"
#include "match/Panel_OnlineGame.h"
#include "server/DeploymentSettings.h"
#include "tests/match/MatchScreenServices.h"
#include "tests/match/MatchTestWorld.h"
#include "tests/support/SceneDriver.h"

class MatchScreenPlayer {
public:
    explicit MatchScreenPlayer(SceneDriver& sceneDriver) : driver(sceneDriver) {
        // A login the screen leads to goes where nothing listens, never to a server elsewhere.
        auto& deployment = DeploymentSettings::Shared();
        deployment.onlineServicesBaseUrl = "http://127.0.0.1:9/";
        deployment.gameServerHost = "127.0.0.1";
        deployment.gameServerPort = 9;
        nakama = RegisterMatchScreenServices(driver.Catalogue());
        driver.Coordinator().SwitchClientState(PemtarClientState::Online);
        config = driver.Catalogue()
                     .LoadDataAsync<PemtarPresenterConfigScriptableObject>("PemtarPresenterConfigScriptableObject_8x8")
                     .WaitForCompletion();
    }
    ~MatchScreenPlayer() { Shutdown(); }
    MatchScreenPlayer(const MatchScreenPlayer&) = delete;
    MatchScreenPlayer& operator=(const MatchScreenPlayer&) = delete;

    // Hands the player's connected socket to the facade, its match messages kept in the
    // client's own match state as well.
    void Hold(std::unique_ptr<MatchTestClient> client, const std::map<std::string, ArenaItem>& arenas,
              const std::string& displayName) {
        me = std::move(client);
        MatchTestClient* raw = me.get();
        me->socket->onMatchData.Add([raw](const MatchData& data) { raw->Read(data); });
        nakama->socket = std::shared_ptr<NakamaSocket>(std::move(me->socket));
        nakama->IsConnected = true;
        nakama->NakamaUserId = me->userId;
        nakama->NakamaUsername = me->username;
        nakama->arenaItemDictionary = arenas;
        nakama->Wallet->Gems = 100;
        nakama->Wallet->Coins = 500;
        nakama->selfNakamaUserData =
            std::make_shared<NakamaUserData>(me->userId, me->username, displayName, "cosmetic_avatar_default", 7);
        nakama->InitializeMatchEvents();
        // The facade's own closed-socket handling, as its connection subscribes it.
        std::weak_ptr<NakamaManager> weak = nakama;
        closed = nakama->socket->onClosed.Subscribe([weak](const NakamaSocketClosed&) {
            if (auto n = weak.lock()) n->SocketClosed();
        });
    }
    // Quietly: the socket goes without its closed handling, so what the screen shows stays.
    void Shutdown() {
        closed = EventSubscription();
        if (nakama) nakama->Shutdown();
    }

    // Opens the screen and joins the match (the lobby's road when opponents are given).
    Panel_OnlineGame& OpenScreen(const std::string& matchId, std::vector<NakamaUserData> opponents = {},
                                 std::optional<ArenaItem> lobbyArena = std::nullopt) {
        screen = driver.Coordinator().OpenPanel<Panel_OnlineGame>();
        EXPECT_TRUE(screen);
        Task<void> setup;
        if (opponents.empty()) {
            setup = screen->Setup(config, matchId);
        } else {
            setup = screen->SetupWaitGameGetReady(config, matchId, std::move(opponents), *nakama->selfNakamaUserData,
                                                  MatchmakerData(lobbyArena.value_or(ArenaItem{})));
        }
        EXPECT_TRUE(driver.Loop().RunUntil([&] { return setup.IsCompleted(); }, 200000));
        setup.GetResult();
        return *screen;
    }

    [[nodiscard]] bool ResultIsUp() { return driver.Coordinator().PanelIsUp<Panel_MatchResult>(); }
    [[nodiscard]] bool ScreenIsUp() { return driver.Coordinator().PanelIsUp<Panel_OnlineGame>(); }
    // The result screen once it has read what it shows from the server; null before.
    [[nodiscard]] Panel_MatchResult* ReadResult() {
        auto* result = driver.Coordinator().GetIfPanelIsUp<Panel_MatchResult>(1).second;
        return result && result->serverReadsDone ? result : nullptr;
    }

    // One frame's play: when the server has opened a turn of the own player that the board
    // waits for, the hint engine's line is picked on the board as a tap would pick it; and what
    // the board shows is read while it stands (it goes when the result screen opens).
    void PlayOnBoard() {
        auto* board = screen && ScreenIsUp() ? screen->pemtarPresenter.Get() : nullptr;
        if (!board) return;
        shownBoard = ShownBoard(*board);
        const auto turnsOpened = me->CountOf(MatchOpCodes::OpCode_Server_WaitForSelect);
        if (!board->IsSelfWaitTurn || turnsOpened <= turnsPlayed ||
            screen->MatchState().Waiting() != screen->SelfPlayerID) {
            return;
        }
        turnsPlayed = turnsOpened;
        HintProcessor hints;
        if (hints.SetData(screen->MatchState().HorizontalLines(), screen->MatchState().VerticalLines())) {
            EXPECT_TRUE(board->waitSelectAction(screen->SelfPlayerID, DoneActionType::Clicked, hints.GetHint()));
            ++movesPicked;
        }
    }

    // What a board shows, as text: "lines N", "boxes N", then each drawn line ("h x y" or
    // "v x y") and each filled box ("box x y seat", the seat read from the fill's colour).
    static std::string ShownBoard(const PemtarPresenter& board) {
        std::string lines;
        int32_t lineCount = 0;
        for (const auto& [key, view] : board.linePresenterDictionary) {
            if (!view.Get()) continue;
            const auto& [horizontal, x, y] = key;
            lines += (horizontal ? "h " : "v ") + std::to_string(x) + " " + std::to_string(y) + "\n";
            ++lineCount;
        }
        std::map<std::pair<int32_t, int32_t>, int32_t> boxes;
        if (auto* parent = board.boxParentTransform) {
            for (auto* fill : parent->GetComponentsInChildren<BoxPresenter>()) {
                const Vector3 at = fill->GetGameObject().Position();
                std::pair<int32_t, int32_t> nearest{-1, -1};
                float best = board.dotCellSize / 4;
                for (int32_t x = 0; x < 8; ++x) {
                    for (int32_t y = 0; y < 8; ++y) {
                        const Vector3 centre =
                            board.DotPosition(x, y) + Vector3(board.dotCellSize / 2, board.dotCellSize / 2, 0);
                        const float distance = (centre - at).Magnitude();
                        if (distance < best) {
                            best = distance;
                            nearest = {x, y};
                        }
                    }
                }
                int32_t seat = 0;
                auto* renderer = fill->spriteRenderer;
                for (size_t i = 0; renderer && i < board.boxSpriteList.size(); ++i) {
                    if (renderer->sprite == board.boxSpriteList[i]) seat = static_cast<int32_t>(i) + 1;
                }
                boxes[nearest] = seat;
            }
        }
        std::string text = "lines " + std::to_string(lineCount) + "\nboxes " + std::to_string(boxes.size()) + "\n" + lines;
        for (const auto& [at, seat] : boxes) {
            text += "box " + std::to_string(at.first) + " " + std::to_string(at.second) + " " + std::to_string(seat) + "\n";
        }
        return text;
    }

    SceneDriver& driver;
    std::shared_ptr<NakamaManager> nakama;
    std::unique_ptr<MatchTestClient> me;
    std::shared_ptr<const PemtarPresenterConfigScriptableObject> config;
    Panel_OnlineGame* screen = nullptr;
    EventSubscription closed;
    size_t turnsPlayed = 0;
    int32_t movesPicked = 0;
    std::string shownBoard;  // the last reading of the board, "" before it stood
};
