// Panel_OnlineGame: how the match ends (the finish with its outcome and the hand-over to the
// result screen, players taken out, the refund and the cancellation), the screen's closing, and
// the watch over the connection (the match-state watchdog, the closed socket, the app's pause).
#include <algorithm>
#include <chrono>
#include <utility>

#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "engine/Tween.h"
#include "framework/audio/AudioManager.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/core/GlobalLogger.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/dialogs/Popup_Message.h"
#include "match/MatchMessageCodec.h"
#include "match/Panel_MatchResult.h"
#include "match/Panel_OnlineGame.h"
#include "match/PlayerGetReadyController.h"
#include "server/NakamaManager.h"

namespace {

using M = MatchOpCodes;

// A linear search is enough here, as the lists hold the user ids of one match. An empty list gives
// false.
bool Holds(const std::vector<std::string>& ids, const std::string& id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// A rank missing from the ranking reads as an empty list, so callers can ask for size or
// membership without testing first. The empty list is static because the function returns a
// reference, which a local would leave dangling. Otherwise the reference points into the map and
// is valid as long as that map is.
const std::vector<std::string>& RankList(const std::map<PlayerRank, std::vector<std::string>>& ranking, PlayerRank rank) {
    static const std::vector<std::string> kNone;
    auto it = ranking.find(rank);
    return it == ranking.end() ? kNone : it->second;
}

// Opens the result screen in place of the match screen and gives it the match.
Task<void> HandOver(WeakRef<ClientCoordinator> navigation, MatchmakerData matchmaker, GameFinishState state,
                    std::map<PlayerID, AvatarData> seats, PlayerID seat,
                    std::map<PlayerRank, std::vector<std::string>> ranking, PlayerRank rank) {
    // The parameters are taken by value so that they live in the coroutine's frame across both
    // waits, when the match screen and the starting closure may already be gone. Without a
    // coordinator, or when the panel fails to open, the hand-over ends quietly and nobody sees a
    // result.
    if (!navigation) co_return;
    auto opening = navigation->OpenPanelAsync<Panel_MatchResult>(false);
    Panel_MatchResult* result = co_await std::move(opening);
    if (!result) co_return;
    auto setup = result->Setup(std::move(matchmaker), state, std::move(seats), seat, std::move(ranking), rank);
    co_await std::move(setup);
}

}  // namespace

// ---- the finish -------------------------------------------------------------------------------

void Panel_OnlineGame::HandleFinish(const FinishGameMessage& finish) {
    // Turns the server's ranking into this player's own rank, reports the matching analytics, and
    // passes rank and draw flag to FinishGame, which does the visible part.
    GlobalLogger::Log("OpCode_Server_FinishGame " + MatchMessageCodec::Encode(finish));
    const auto& ranking = finish.playerRanking;
    const std::string self = nakamaManager ? nakamaManager->NakamaUserId : std::string();
    const auto& first = RankList(ranking, PlayerRank::Rank1);
    // By ranking a shared first place is a draw; by winning team only "winner_team" 0 is, which
    // ranks everybody first and nobody last.
    const bool draw = finish.byWinnerTeam ? !first.empty() && RankList(ranking, PlayerRank::Looser).empty()
                                          : first.size() >= 2;
    // Without an arena the key stays empty, and the reward report further down is skipped
    // altogether.
    const std::string eventKey = arenaItem ? GameExtensions::ToEventCategoryName(*arenaItem) : std::string();
    // A draw is reported by every client that handles the message, while a decided match is
    // reported just by the client whose seat the server names as sender, so a win counts once and
    // not once per player.
    if (draw) {
        Design("Match", "Online", "Finish_Draw", eventKey, LevelText());
    } else if (finish.event_sender_player_id == SelfPlayerID) {
        Design("Match", "Online", "Finish", eventKey, LevelText());
    }

    // The lists are tried from best to worst, so an id found in two of them gets the better rank.
    // A team match knows two results: on a draw or in the first list the player is Rank1,
    // otherwise Looser, and the Rank2 and Left lists are not consulted.
    PlayerRank own = PlayerRank::Rank1;
    if (finish.byWinnerTeam) {
        own = draw || Holds(first, self) ? PlayerRank::Rank1 : PlayerRank::Looser;
    } else if (Holds(first, self)) {
        own = PlayerRank::Rank1;
    } else if (Holds(RankList(ranking, PlayerRank::Rank2), self)) {
        own = PlayerRank::Rank2;
    } else if (Holds(RankList(ranking, PlayerRank::Looser), self)) {
        own = PlayerRank::Looser;
    } else if (Holds(RankList(ranking, PlayerRank::Left), self)) {
        own = PlayerRank::Left;
    }

    // This reports the winnings to analytics and changes no balance. A player ranked Left matches
    // no branch, so the list stays empty and the loop sends nothing.
    if (arenaItem && biManager) {
        std::vector<VirtualCurrency> rewards;
        if (own == PlayerRank::Rank1) {
            // In a team draw the first list holds everybody, so its size would count players and
            // not sides. With four players in two teams the share count is 2, not 4. Without
            // teams, three players sharing first place give 3.
            const int32_t sharing = finish.byWinnerTeam ? 2 : static_cast<int32_t>(first.size());
            rewards = draw ? GameExtensions::GetRewardsDraws(arenaItem->virtualCurrencyWinnerFirst, sharing)
                           : arenaItem->virtualCurrencyWinnerFirst;
        } else if (own == PlayerRank::Rank2) {
            const auto second = static_cast<int32_t>(RankList(ranking, PlayerRank::Rank2).size());
            rewards = draw ? GameExtensions::GetRewardsDraws(arenaItem->virtualCurrencyWinnerSecond, second)
                           : arenaItem->virtualCurrencyWinnerSecond;
        } else if (own == PlayerRank::Looser) {
            rewards = arenaItem->virtualCurrencyLooser;
        }
        for (const auto& reward : rewards) {
            biManager->GameAnalyticsResource(true, reward.Type, reward.Amount, "MatchReward", false, eventKey);
        }
    }
    // FinishGame merely starts timers and returns, so the saved match is cleared at once, seconds
    // before the result screen opens.
    FinishGame(ranking, own, draw);
    PlayerPrefsData::SetLastMatchData(std::nullopt);
}

void Panel_OnlineGame::FinishGame(std::map<PlayerRank, std::vector<std::string>> ranking, PlayerRank selfPlayerRank,
                                  bool isGameDraw) {
    Onboarding(19);  // DisplayEndMatch
    GlobalLogger::Log("Panel_Game :: FinishGame selfPlayerRank : " + MemberName(selfPlayerRank));
    StopSound(kTickSound);
    // The flag and the input lock are set before the first timer, because the board stays on the
    // screen until the second one fires and must not take moves meanwhile.
    finished = true;
    if (auto* board = Board()) board->IsInputEnabled = false;
    // The outcome folds the ranks into three cases: second place and Left both count as Looser
    // here. The exact rank travels beside it, so the result screen still receives the difference.
    const GameFinishState outcome = isGameDraw                             ? GameFinishState::Tie
                                    : selfPlayerRank == PlayerRank::Rank1 ? GameFinishState::Winner
                                                                          : GameFinishState::Looser;
    // The board shows the outcome after this delay and is removed 2.2 seconds later. A draw
    // therefore takes 0.5 + 2.2 = 2.7 seconds to reach the hand-over, any other result 1.0 + 2.2 =
    // 3.2.
    const double delay = isGameDraw ? 0.5 : 1.0;
    auto me = WeakRef(this);
    // The screen may be closed while a timer runs, so both callbacks hold a weak reference and
    // test it before touching a member. The ranking is moved from closure to closure, which is why
    // the lambdas are mutable.
    Tween::DelayedCall(this, delay, [me, outcome, ranking = std::move(ranking), selfPlayerRank]() mutable {
        if (!me) return;
        if (auto* board = me->Board()) board->OnFinishGame(outcome);
        Tween::DelayedCall(me.Get(), 2.2, [me, outcome, ranking = std::move(ranking), selfPlayerRank]() mutable {
            if (!me) return;
            auto* coordinator = ClientCoordinator::Instance();
            if (coordinator) coordinator->CloseAllPopup();
            if (auto* board = me->_instancedPemtarGame.Get()) Destroy(board);
            auto nakama = me->nakamaManager;
            // The match is left before the coordinator is tested further down, so it is left even
            // when no result screen can be opened.
            if (nakama) FireAndForget(nakama->LeaveMatch());
            MatchmakerData data;
            if (me->arenaItem) {
                // The player count comes from those actually seated: four entries in the
                // dictionary give 4. It is written to the manager's arena entry of the same name
                // and to a local copy, which goes to the result screen; the screen's own arenaItem
                // keeps its value.
                const auto seats = static_cast<int32_t>(me->UserIDAvatarDataDictionary.size());
                if (nakama) {
                    if (auto cached = nakama->arenaItemDictionary.find(me->arenaItem->name);
                        cached != nakama->arenaItemDictionary.end()) {
                        cached->second.playerCount = seats;
                    }
                }
                ArenaItem arena = *me->arenaItem;
                arena.playerCount = seats;
                data = MatchmakerData(arena);
            }
            auto seatMap = me->SeatMap();
            const PlayerID self = me->SelfPlayerID;
            if (!coordinator) return;
            // The hand-over belongs to the coordinator: the match screen goes while it runs.
            FireAndForget(coordinator->StartTask([navigation = WeakRef(coordinator), data = std::move(data), outcome,
                                                  seatMap, self, ranking = std::move(ranking), selfPlayerRank]() mutable {
                // The lambda is a plain function that returns the coroutine. Were it a coroutine
                // itself, its captures would live in the closure and could be destroyed before the
                // task resumes; here they are moved into HandOver's own frame.
                return HandOver(navigation, std::move(data), outcome, std::move(seatMap), self, std::move(ranking),
                                selfPlayerRank);
            }));
        });
    });
}

// ---- players taken out --------------------------------------------------------------------------

void Panel_OnlineGame::HandleOpponentLeft(const OpponentLeftMessage& message) {
    GlobalLogger::Log("OpCode_Server_Opponent_Left " + MatchMessageCodec::Encode(message));
    // A notice about this player is logged and dropped, otherwise the screen would announce its
    // own player's departure and grey out the own seat. For others it just shows a toast and greys
    // the avatar; the match goes on until a finish message arrives.
    if (nakamaManager && message.left_user_id == nakamaManager->NakamaUserId) {
        GlobalLogger::LogError("The OpCode_Server_Opponent_Left must never be called on the whose is manually left the game");
        return;
    }
    // The message carries a user id, but the avatar bar works with seats, so the user is looked up
    // first. An id without a seat is logged and changes nothing.
    const AvatarData* seat = SeatOfUser(message.left_user_id);
    if (!seat) {
        GlobalLogger::LogWarning("OpCode_Server_Opponent_Left names " + message.left_user_id + ", who has no seat");
        return;
    }
    if (auto* coordinator = ClientCoordinator::Instance()) {
        coordinator->CreateToastMsg("بازیکن " + seat->nakamaUserData.ShownName() + " از بازی رو خارج شد!");
    }
    if (avatarContoller) avatarContoller->SetGrayscaleOnLooseOrLeft(seat->playerID, true);
}

// Shared end for a player who has lost and for a refunded match. Board and settings are locked
// first, so that nothing behind the dialog can be used while it waits.
void Panel_OnlineGame::ShowEndDialog(const std::string& title, const std::string& text) {
    if (auto* board = Board()) board->IsInputEnabled = false;
    if (auto* settings = settingsButton.Get()) settings->SetInteractable(false);
    auto* coordinator = ClientCoordinator::Instance();
    auto* dialog = coordinator ? coordinator->OpenPopup<Popup_Message>(false) : nullptr;
    if (!dialog) return;
    // The callback closes the popups and clears the saved match even if the screen is already
    // gone; just the final Close needs the screen, hence the weak reference.
    dialog->SetupWaitClick("Popup", 5, title, text, [me = WeakRef(this)](Popup_Message*) {
        if (auto* navigation = ClientCoordinator::Instance()) navigation->CloseAllPopup();
        PlayerPrefsData::SetLastMatchData(std::nullopt);
        if (me) me->Close();
    });
}

// For this player the match is left at once, without waiting for the dialog to be answered. For
// anyone else the match continues, with a toast and a greyed avatar.
void Panel_OnlineGame::HandleLooser(const LooserMessage& message) {
    if (nakamaManager && message.looser_user_id == nakamaManager->NakamaUserId) {
        FireAndForget(nakamaManager->LeaveMatch());
        ShowEndDialog("باختی", "چون قلب هاتو از دست دادی باختی");
        return;
    }
    const AvatarData* seat = SeatOfUser(message.looser_user_id);
    if (!seat) {
        GlobalLogger::LogWarning("OpCode_Server_LooserUser names " + message.looser_user_id + ", who has no seat");
        return;
    }
    if (auto* coordinator = ClientCoordinator::Instance()) {
        coordinator->CreateToastMsg("بازیکن " + seat->nakamaUserData.ShownName() + " بازی رو باخت");
    }
    if (avatarContoller) avatarContoller->SetGrayscaleOnLooseOrLeft(seat->playerID, true);
}

void Panel_OnlineGame::HandleScoreLimitNotReached(const ScoreLimitNotReachedMessage& message) {
    GlobalLogger::Log("OpCode_Server_ScoreLimitNotReached " + MatchMessageCodec::Encode(message));
    const std::string eventKey = arenaItem ? GameExtensions::ToEventCategoryName(*arenaItem) : std::string();
    // The design event is tied to the sender's seat so that it counts once per match, while the
    // refund below is reported by each client, since each player gets a fee back.
    if (message.event_sender_player_id == SelfPlayerID) {
        Design("Match", "Online", "Refunded_Score_Limit_NotReached", eventKey, LevelText());
    }
    if (biManager && arenaItem) {
        biManager->GameAnalyticsResource(true, CurrencyType::Coin, arenaItem->feeCurrencyData.Amount,
                                         "MatchRefundedScoreLimitNotReached", false, eventKey);
    }
    ShowEndDialog("بازی کنسل شد!",
                  "به علت انصراف زودهنگام حریفان، بازی کنسل شد و هزینه حریف یابی برگشت داده شد!");
}

// Handles a match called off before its start: the refund is reported, the loading overlay goes,
// and the screen closes itself later without needing a click.
void Panel_OnlineGame::HandleMatchCancelled(const MatchCancelledMessage& message) {
    GlobalLogger::Log(MemberName(M::OpCode_Server_MatchCancelled) + ",  match not started and cancelled");
    const std::string arenaText = arenaItem ? arenaItem->name : std::string("null");
    GlobalLogger::Log("OpCode_Server_MatchCancelled arenaItem  1 : " + arenaText);
    GlobalLogger::Log("OpCode_Server_MatchCancelled arenaItemSmall 2 : " + arenaText);
    if (message.event_sender_player_id == SelfPlayerID) Design("Match", "Online", "Cancel", ArenaLabel(), LevelText());
    if (biManager && arenaItem) {
        biManager->GameAnalyticsResource(true, CurrencyType::Coin, arenaItem->feeCurrencyData.Amount, "MatchRefund", false,
                                         GameExtensions::ToEventCategoryName(*arenaItem));
    }
    Onboarding(19);  // DisplayEndMatch
    if (auto* loading = loadingAnimation.Get()) loading->SetActive(false);
    // The weak reference is tested twice: once when the versus layer calls back, and again after
    // the 5 seconds, during which the screen may have been closed some other way.
    auto closeLater = [me = WeakRef(this)] {
        if (!me) return;
        Tween::DelayedCall(me.Get(), 5, [me] {
            if (me) me->Close();
        });
    };
    // The versus controller sits inside the waiting layer, which starts out inactive, so the layer
    // is switched on before the controller shows the cancellation. The 5 seconds run from its
    // callback. Without a controller they start at once, so the screen closes either way.
    if (auto* versus = playerGetReadyController.Get()) {
        if (auto* layer = waitGameGetReadyGameObject.Get()) layer->SetActive(true);
        versus->SetMatchCancelled(closeLater);
    } else {
        closeLater();
    }
}

// ---- closing ----------------------------------------------------------------------------------

void Panel_OnlineGame::Close() {
    // Dialog callbacks and the cancellation timer can both arrive here. The guard makes the second
    // call do nothing, so the match is not left nor the panel closed twice.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->CloseAllPopup();
    if (auto* board = _instancedPemtarGame.Get()) Destroy(board);
    if (auto* background = gamebackgroundImage.Get()) Destroy(&background->GetGameObject());
    if (nakamaManager) FireAndForget(nakamaManager->LeaveMatch());
    Panel::Close();
}

// The match turns the music off; the player's own switch comes back with the screen's end.
void Panel_OnlineGame::RestoreMusic() {
    auto* audio = AudioManager::Instance();
    if (!musicWasOn || !audio) return;
    // The flag is cleared before the switch is touched, so a second call does nothing. With no
    // audio manager it stays set.
    musicWasOn = false;
    if (!audio->GetAudioStates().first) audio->OnOffMusic(false);
}

void Panel_OnlineGame::OnDestroyed() {
    RestoreMusic();
    // Both subscriptions are removed so that the broker does not call into a destroyed screen.
    // Each pair of object and method must match the one that was registered.
    if (eventBroker) {
        eventBroker->WalletUpdated.Remove(*this, &Panel_OnlineGame::OnWalletUpdated);
        eventBroker->OnSocketClosed.Remove(*this, &Panel_OnlineGame::OnSocketClosed);
    }
    // The board lives under the scene's game holder, not under the screen.
    if (auto* board = _instancedPemtarGame.Get()) Destroy(board);
    // A finished match removes the board but not the background, and does not pass through Close,
    // so this cleanup is needed for screens that end that way. After Close the references are
    // tested again before use.
    if (auto* background = gamebackgroundImage.Get()) Destroy(&background->GetGameObject());
    // The voice client lives under the scene's voice holder.
    if (auto* voice = instancePhotonVoice.Get()) Destroy(voice);
    Panel::OnDestroyed();
}

// ---- the watch over the connection ----------------------------------------------------------------

void Panel_OnlineGame::OnUpdate() {
    // Unscaled time keeps the watch running when the game's time is slowed or stopped. The next
    // check is counted from now, not from the missed moment: with an interval of 2, a late frame
    // at 10.4 sets 12.4, and a long stall causes one check, not a burst.
    const double now = MainLoop::Require().UnscaledTime();
    if (now < nextTimeoutCheck) return;
    nextTimeoutCheck = now + timeoutCheckInterval;
    MatchStateTimeoutCheck();
}

void Panel_OnlineGame::MatchStateTimeoutCheck() {
    // Before the first match state arrives there is nothing to measure, so the watchdog stays
    // idle. A silence exactly as long as the limit still passes; beyond it the socket is closed.
    if (!lastMatchStateReceivedTime) return;
    const double silence = MainLoop::Require().UnscaledTime() - *lastMatchStateReceivedTime;
    if (silence <= MATCH_STATE_TIMEOUT_SECONDS) return;
    Design("Investigate", "OnlineGame", "Match State Timeout");
    if (nakamaManager) nakamaManager->CloseSocket();
}

void Panel_OnlineGame::OnSocketClosed() {
    // A lost connection is just reported here; the screen stays open.
    Design("Nakama", "Match Connection Action", "DC", ArenaLabel(), LevelText());
}

void Panel_OnlineGame::OnApplicationPause(bool paused) {
    GlobalLogger::Log(std::string("PAUSE ") + (paused ? "True" : "False"));
    if (!paused) return;
    // The wall clock keeps counting while the device sleeps, which a monotonic clock may not do,
    // so the time spent away can be measured from this point.
    outTime = std::chrono::system_clock::now();
    // A talk button held while the app goes to the background may never report its release, so the
    // end of speech is sent from here.
    if (nakamaManager) nakamaManager->SendMatchState(M::OpCode_Relay_Finish_Speak);
}
