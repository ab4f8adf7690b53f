/*
 * Takes a finished match from its raw data to the last badge on the result screen. Setup stores
 * the match, reads presence, clock and the own profile from the server, and compares the old level
 * with the new: a rise goes through ShowLevelUp, otherwise SetUpMatchResult fills the rows at
 * once. SpawnRewards then puts up the rewards and starts one of two tween chains, for a tie or for
 * a decided match. SetUpMatchResult sets selfItem, otherItems and winnerPlayerItem, which the
 * later steps read, so it must run before anything moves. Setup and the tween callbacks hold the
 * panel through a WeakRef, since it may be gone when they resume.
 */
#include "match/Panel_MatchResult.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/audio/DialogSound.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "framework/dialogs/Popup_RateUs.h"
#include "framework/core/ServiceLocator.h"
#include "framework/ui/EditorFields.h"
#include "match/MatchResultItem.h"
#include "match/MatchResultRewardItem.h"
#include "server/NakamaManager.h"
#include "server/VirtualCurrency.h"

namespace {

// Counted from the same moment as kLevelUpSeconds, not before it: the glow comes on at 1 s and the
// banner closes at 2 s, so the glow is seen for one second.
constexpr double kLevelUpParticleSeconds = 1;
constexpr double kLevelUpSeconds = 2;
// Used twice in SpawnRewards: as the pause after a reward, and again per reward before the block
// starts to move.
constexpr double kSpawnStepSeconds = 0.1;
constexpr double kSectionMoveSeconds = 0.8;
constexpr double kWinnerMoveSeconds = 0.5;
constexpr double kOtherBadgesSeconds = 0.3;
// Counted from the moment the block has settled. In a decided match the winner's rise (0.5) and
// the other badges' delay (0.3) take 0.8 s, so the rewards set off after both.
constexpr double kRewardsWaitSeconds = 1.1;
constexpr double kRewardsMoveSeconds = 1;
constexpr double kDrawScaleSeconds = 0.2;

// Analytics are optional: without a BIManager the step is dropped and the screen carries on.
void Report(const std::shared_ptr<BIManager>& bi, onboardingStates step) {
    if (bi) bi->OnboardingActionHappened(step);
}

// Rows are weak and a badge may not be set, so either one missing skips the animation instead of
// stopping the chain that called it.
void PlayBadge(const WeakRef<MatchResultItem>& row) {
    if (auto* item = row.Get(); item && item->playerRankStateAnimation) item->playerRankStateAnimation->Play();
}

}  // namespace

// TryFind may come back with nothing, so the code below tests these three for null wherever it
// uses them.
void Panel_MatchResult::OnCreated() {
    Panel::OnCreated();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
    biManager = ServiceLocator::TryFind<BIManager>();
    OnCreatedChecks();
}

void Panel_MatchResult::OnCreatedChecks() const {
#ifndef NDEBUG
    // The four rows are reported as one entry: a wrong count, or a single row without its badge,
    // turns it false. The count matters because SetUpMatchResult fills nothing unless there are
    // exactly four.
    bool rows = playerItems.size() == 4;
    for (const auto& row : playerItems) rows = rows && row && row->playerRankStateAnimation;
    CheckEditorFields(kTemplateKey, {{"levelStarImage", levelStarImage.Get() != nullptr},
                                     {"levelNumberText", levelNumberText.Get() != nullptr},
                                     {"levelUpParticle", levelUpParticle.Get() != nullptr},
                                     {"playerItems", rows},
                                     {"levelUpSection", levelUpSection.Get() != nullptr},
                                     {"PlayerSection", PlayerSection.Get() != nullptr},
                                     {"PlayerSectionSettleTarget", PlayerSectionSettleTarget.Get() != nullptr},
                                     {"opponentWinnerSettleTarget", opponentWinnerSettleTarget.Get() != nullptr},
                                     {"closeButton", closeButton.Get() != nullptr},
                                     {"arenaIcon", arenaIcon.Get() != nullptr},
                                     {"selfRewardTransform", selfRewardTransform.Get() != nullptr},
                                     {"selfRewardSettleTarget", selfRewardSettleTarget.Get() != nullptr},
                                     {"prefabRewards", !prefabRewards.empty()},
                                     {"drawGameObject", drawGameObject.Get() != nullptr},
                                     {"outcomeBanner", outcomeBanner.Get() != nullptr},
                                     {"outcomeText", outcomeText.Get() != nullptr}});
#endif
}

// Runs in three stages: keep the match, read the server, then show a level-up or the rows. A
// failed read is logged and passed over, so the result still appears without a connection. The
// task ends early when the panel is gone after a wait.
Task<void> Panel_MatchResult::Setup(MatchmakerData data, GameFinishState state, std::map<PlayerID, AvatarData> seats,
                                    PlayerID self, MatchRanking playerRanking, PlayerRank rank) {
    Report(biManager, onboardingStates::DisplayMatchResult);
    GlobalLogger::Log("Panel_MatchResult.Setup gameFinishState : " + std::to_string(static_cast<int>(state)) +
                      " , selfPlayerID : " + std::to_string(static_cast<int>(self)) +
                      " , selfPlayerRank : " + std::to_string(static_cast<int>(rank)));
    // Kept before the first wait, so the match that was handed over can be read at once.
    matchmakerData = std::move(data);
    gameFinishState = state;
    MapPlayerIDAvatarDataDictionary = std::move(seats);
    SelfPlayerID = self;
    Ranking = std::move(playerRanking);
    SelfPlayerRank = rank;
    // Says that the handed-over values are in place, not that the server has answered;
    // serverReadsDone tells that.
    isSetUp = true;
    // After a co_await the panel may have been destroyed, so no member may be touched until this
    // reference has been tested again.
    auto me = WeakRef(this);
    // The facade is held only while a call starts: a frame waiting on its socket must not keep it.
    const std::weak_ptr<NakamaManager> server = nakamaManager;
    try {
        if (auto nakama = server.lock()) {
            auto presence = nakama->UpdateSelfStatus(FriendStatus::Menu);
            nakama.reset();
            co_await std::move(presence);
        }
        if (!me) co_return;
        // Locked anew, because the manager may have gone during the first wait. Both calls share
        // one try block, so a failed presence update skips the clock as well.
        if (auto nakama = server.lock()) {
            auto time = nakama->GetServerTime();
            nakama.reset();
            (void)co_await std::move(time);
        }
    } catch (const std::exception& error) {
        // The presence and the clock are not shown here: the result goes on without them.
        GlobalLogger::LogWarning(std::string("Panel_MatchResult: presence or server time not read: ") + error.what());
    }
    if (!me) co_return;
    if (auto* icon = arenaIcon.Get(); icon && assetLoader && matchmakerData.ArenaItem) {
        icon->sprite = assetLoader->GetArenaTypeIconSprite(*matchmakerData.ArenaItem);
    }

    std::shared_ptr<NakamaUserData> previous;
    // Taken before the new read, so there is a level from before it to compare with.
    if (auto nakama = server.lock()) previous = nakama->selfNakamaUserData;
    std::shared_ptr<NakamaUserData> updated;
    try {
        // A given reader takes the place of the server's call. With neither at hand, updated stays
        // null and the previous profile is used below.
        if (readSelfProfile) {
            auto reading = readSelfProfile();
            updated = co_await std::move(reading);
        } else if (auto nakama = server.lock()) {
            auto reading = nakama->GetSelfNakamaUserData();
            nakama.reset();
            updated = co_await std::move(reading);
        }
    } catch (const std::exception& error) {
        // Without the new profile no level-up can be told: the rows and rewards still show.
        GlobalLogger::LogWarning(std::string("Panel_MatchResult: own profile not read: ") + error.what());
    }
    if (!me) co_return;
    updatedProfile = updated ? updated : previous;
    // With level 4 before and 5 after, the difference is 1 and the banner shows. If the read
    // failed, updatedProfile is the previous one, so 4 - 4 = 0 and the rows come at once.
    const int32_t before = previous ? previous->Level : 0;
    const int32_t after = updatedProfile ? updatedProfile->Level : before;
    // Both branches end in SetUpMatchResult; the level-up one reaches it two seconds later, from
    // its own delayed call.
    if (after - before <= 0) {
        if (auto* section = levelUpSection.Get()) section->SetActive(false);
        SetUpMatchResult(SelfPlayerID);
    } else {
        ShowLevelUp(after);
    }
    // Not waiting for the banner: the progression's own screens read what these bring.
    auto progression = ReadProgression(server);
    co_await std::move(progression);
    // Reads that failed count as ended too, since their errors were caught on the way here.
    if (me) serverReadsDone = true;
}

// Shows the banner in place of the rows and comes back to the normal path by itself. It returns at
// once: the two delayed calls do the rest, and both start counting here.
void Panel_MatchResult::ShowLevelUp(int32_t after) {
    auto me = WeakRef(this);
    Report(biManager, onboardingStates::DisplayUpgradeLevelToLvl2);
    if (auto* button = closeButton.Get()) button->SetActive(false);
    if (auto* section = PlayerSection.Get()) section->SetActive(false);
    if (auto* section = levelUpSection.Get()) section->SetActive(true);
    if (auto* star = levelStarImage.Get(); star && assetLoader) {
        star->sprite = assetLoader->GetStarBadgeSprite(GameExtensions::ReturnLevelStarType(after));
    }
    if (auto* text = levelNumberText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(after));
    Tween::DelayedCall(this, kLevelUpParticleSeconds, [me] {
        if (me && me->levelUpParticle) me->levelUpParticle->SetActive(true);
    });
    // The rows' section is not turned on here, because SetUpMatchResult does that as its first
    // step. The rating prompt is asked for before the rows are filled and does not hold them up.
    Tween::DelayedCall(this, kLevelUpSeconds, [me, after] {
        if (!me) return;
        if (auto* button = me->closeButton.Get()) button->SetActive(true);
        if (auto* section = me->levelUpSection.Get()) section->SetActive(false);
        me->RatingCheck(after);
        me->SetUpMatchResult(me->SelfPlayerID);
    });
}

// Static, with its own weak pointer, so it touches no member and can finish after the panel is
// gone. The check runs before the state is read; an unset hook is skipped, and an error in the
// first skips the second.
Task<void> Panel_MatchResult::ReadProgression(std::weak_ptr<NakamaManager> server) {
    auto& hooks = NakamaManager::Fetchers();
    try {
        if (auto nakama = server.lock(); nakama && hooks.ProgressionCheck) {
            auto checking = hooks.ProgressionCheck(*nakama);
            nakama.reset();
            (void)co_await std::move(checking);
        }
        if (auto nakama = server.lock(); nakama && hooks.GetPlayerProgressionState) {
            auto reading = hooks.GetPlayerProgressionState(*nakama);
            nakama.reset();
            co_await std::move(reading);
        }
    } catch (const std::exception& error) {
        GlobalLogger::LogWarning(std::string("Panel_MatchResult: progression not read: ") + error.what());
    }
}

// Reached from the level-up path alone, so a match without a new level never asks. Level 4 returns
// here, level 5 goes on, and a stored rated key stops it at any level.
void Panel_MatchResult::RatingCheck(int32_t level) {
    if (StoredSettings::Shared().HasKey(Popup_RateUs::kPlayerRatedKey) || level < kRatingLevel) return;
    auto* coordinator = ClientCoordinator::Instance();
    if (auto* rating = coordinator ? coordinator->OpenPopup<Popup_RateUs>(false) : nullptr) rating->Setup(nullptr);
}

// Writes one profile into one row and turns the row on last, when its contents are set. The local
// row passes friendship as false, as the template gives it no friend widget.
void Panel_MatchResult::FillRow(MatchResultItem& row, const NakamaUserData& profile, bool friendship, bool team) {
    if (auto* name = row.nameText.Get()) name->text = profile.ShownName();
    row.SetAvatarImage(profile.AvatarName.value_or(""));
    row.SetFrameImage(profile.Frame.value_or(""));
    // The level under the name; the row's own level operation is its animations' (with a plate).
    if (auto* level = row.levelText.Get()) {
        level->text = GameExtensions::ToFixFarsi(std::to_string(profile.Level));
        level->GetGameObject().SetActive(true);
    }
    if (friendship) row.SetupFriendStatus(profile.UserID.value_or(""));
    if (auto* badge = row.playerRankStateAnimation.Get()) {
        // The badge gets its rank now, looked up by user ID, but is hidden until PlayBadge runs
        // once the block has moved up.
        badge->Setup(MatchResultLayout::BadgeRank(Ranking, profile.UserID.value_or("")), team);
        badge->GetGameObject().SetActive(false);
    }
    row.GetGameObject().SetActive(true);
}

// Fills the rows, picks the winner's row, stacks what is shown and starts the rewards. The order
// matters: StackRows reads both the rows' visibility and winnerPlayerItem.
void Panel_MatchResult::SetUpMatchResult(PlayerID selfID) {
    if (auto* section = PlayerSection.Get()) section->SetActive(true);
    // Without an arena or with a row count other than four, nothing is filled and no rewards or
    // outcome follow.
    if (!matchmakerData.ArenaItem || playerItems.size() != 4) return;
    const auto& arena = *matchmakerData.ArenaItem;
    const bool tie = IsTie();
    const auto rows = MatchResultLayout::Rows(arena, MapPlayerIDAvatarDataDictionary, selfID, SelfPlayerRank, Ranking, tie);
    if (!rows.filled) {
        GlobalLogger::LogWarning("Panel_MatchResult: no rows for " + std::to_string(arena.playerCount) + " players");
        return;
    }
    // Row 0 is the local player's, rows 1 to 3 the opponents'. The later steps tell them apart by
    // these references.
    selfItem = playerItems[0];
    otherItems.assign(playerItems.begin() + 1, playerItems.end());
    if (auto* row = selfItem.Get(); row && updatedProfile) FillRow(*row, *updatedProfile, false, rows.teamPictures);
    for (size_t i = 0; i < 3; ++i) {
        auto* row = otherItems[i].Get();
        if (!row) continue;
        // A place without an opponent is switched off, which also keeps it out of StackRows and of
        // the badge loops.
        if (!rows.opponents[i]) {
            row->GetGameObject().SetActive(false);
            continue;
        }
        FillRow(*row, rows.opponents[i]->nakamaUserData, true, rows.teamPictures);
    }
    // A negative index means the local row, 0 to 2 an opponent: 1 gives otherItems[1], which is
    // playerItems[2]. When no winner is given, winnerPlayerItem is left as it was.
    if (rows.winnerRow) winnerPlayerItem = *rows.winnerRow < 0 ? selfItem : otherItems[static_cast<size_t>(*rows.winnerRow)];
    StackRows();
    // A tie has its own banner, which the tie chain brings in at its end.
    if (!tie) ShowOutcome(rows.teamPictures);
    StartTask([this, rewards = MatchResultLayout::Rewards(arena, SelfPlayerRank, Ranking, tie), tie] {
        return SpawnRewards(rewards, tie);
    }).Forget();
}

// The list is taken by value, so the coroutine owns what it loops over across its waits and does
// not depend on the lambda that started it.
Task<void> Panel_MatchResult::SpawnRewards(std::vector<VirtualCurrency> rewards, bool tie) {
    GlobalLogger::Log("Panel_MatchResult shows the rewards " + nlohmann::ordered_json(rewards).dump());
    auto* catalogue = AssetCatalogue::Current();
    for (const auto& reward : rewards) {
        GameObject* copy = catalogue && selfRewardTransform ? catalogue->Instantiate(prefabRewards, selfRewardTransform.Get()) : nullptr;
        if (auto* item = copy ? copy->GetComponent<MatchResultRewardItem>() : nullptr) item->Setup(reward);
        // Recorded even when no card could be made, so the list follows the rewards handed in, not
        // the cards built.
        shownRewards.push_back(reward);
        co_await Delay(kSpawnStepSeconds);
    }
    // Three rewards take 3 x 0.1 s in the loop and 3 x 0.1 s here, so the block moves after 0.6 s.
    // Without rewards it moves at once.
    if (!rewards.empty()) co_await Delay(kSpawnStepSeconds * static_cast<double>(rewards.size()));
    if (tie) {
        MovePlayersAndRrewardsUpTie();
    } else {
        MovePlayersAndRrewardsUp();
    }
}

// Lifts the block, then runs two things side by side from its arrival: the winner's rise with the
// badges, and the wait before the rewards move. Without the section or its target, none of this
// happens.
void Panel_MatchResult::MovePlayersAndRrewardsUp() {
    auto* section = PlayerSection.Get();
    auto* target = PlayerSectionSettleTarget.Get();
    if (!section || !target) return;
    auto me = WeakRef(this);
    Tween::Move(*section, target->Position(), kSectionMoveSeconds).SetEase(Ease::OutBack).OnComplete([me] {
        if (!me) return;
        // Shared by both branches below. The winner's row is left out, as its badge is played on
        // its own, and hidden rows are skipped.
        const auto others = [me] {
            Tween::DelayedCall(me.Get(), kOtherBadgesSeconds, [me] {
                if (!me) return;
                for (const auto& row : me->otherItems) {
                    if (row != me->winnerPlayerItem && row && row->GetGameObject().ActiveSelf()) PlayBadge(row);
                }
            });
        };
        auto* winner = me->winnerPlayerItem.Get();
        // An opponent who won rises first and the badges wait for the arrival. The settle target
        // is tested here because RiseWinner returns without calling back when it is missing, and
        // then no badge would play.
        if (winner && winner != me->selfItem.Get() && me->opponentWinnerSettleTarget) {
            me->RiseWinner([me, others] {
                if (!me) return;
                PlayBadge(me->winnerPlayerItem);
                PlayBadge(me->selfItem);
                others();
            });
        } else {
            PlayBadge(me->selfItem);
            others();
        }
        Tween::DelayedCall(me.Get(), kRewardsWaitSeconds, [me] {
            if (!me || !me->selfRewardTransform || !me->selfRewardSettleTarget) return;
            Tween::Move(*me->selfRewardTransform, me->selfRewardSettleTarget->Position(), kRewardsMoveSeconds)
                .SetEase(Ease::OutBack);
        });
    });
}

// The shown rows stand one under another in the middle of the block, the local row first; when an
// opponent's row is to rise to the winner's place, that place is kept free above them.
void Panel_MatchResult::StackRows() {
    std::vector<GameObject*> shown;
    if (auto* row = selfItem.Get()) shown.push_back(&row->GetGameObject());
    for (const auto& other : otherItems) {
        if (auto* row = other.Get(); row && row->GetGameObject().ActiveSelf()) shown.push_back(&row->GetGameObject());
    }
    const bool rises = winnerPlayerItem && winnerPlayerItem != selfItem;
    const int used = static_cast<int>(shown.size()) + (rises ? 1 : 0);
    // Half the unused places go above the rows. With two players and a winning opponent, 3 of 5
    // places are used and top is 1: the free place lies at -185, the local row at -370 and the
    // opponent at -555.
    const float top = static_cast<float>(std::max(0, kRowSlots - used)) / 2;
    const auto place = [top](GameObject& object, int index) {
        if (auto* rect = object.GetComponent<RectTransform>()) {
            rect->SetAnchoredPosition({rect->AnchoredPosition().x, -(top + static_cast<float>(index)) * kRowSlot});
        }
    };
    // The target moves with the number of rows, so this has to run before RiseWinner reads its
    // position.
    if (auto* target = opponentWinnerSettleTarget.Get()) place(*target, 0);
    for (size_t i = 0; i < shown.size(); ++i) place(*shown[i], static_cast<int>(i) + (rises ? 1 : 0));
}

// The winning opponent's row rises to the winner's place above the local row; the rows that stood
// under it close the gap it leaves.
void Panel_MatchResult::RiseWinner(std::function<void()> arrived) {
    auto* winner = winnerPlayerItem.Get();
    auto* settle = opponentWinnerSettleTarget.Get();
    // Returns without calling arrived, so a caller that relies on the callback must check both
    // references beforehand.
    if (!winner || !settle) return;
    const float left = winner->GetGameObject().LocalPosition().y;
    for (const auto& other : otherItems) {
        auto* row = other.Get();
        if (!row || row == winner || !row->GetGameObject().ActiveSelf()) continue;
        auto& object = row->GetGameObject();
        // A smaller y is lower on the screen. With opponents in places 2, 3 and 4 and the winner
        // in 3, the row in 2 stays and the row in 4 moves up one slot.
        if (object.LocalPosition().y >= left) continue;
        Tween::LocalMove(object, object.LocalPosition() + Vector3{0, kRowSlot, 0}, kWinnerMoveSeconds)
            .SetEase(Ease::OutBack);
    }
    Tween::Move(winner->GetGameObject(), settle->Position(), kWinnerMoveSeconds)
        .SetEase(Ease::OutBack)
        .OnComplete(std::move(arrived));
}

// Called for decided matches only. First place and a loss have separate wording for teams; second
// place and leaving read the same either way. The banner is turned on after its text is set.
void Panel_MatchResult::ShowOutcome(bool team) {
    auto* banner = outcomeBanner.Get();
    auto* text = outcomeText.Get();
    if (!banner || !text) return;
    switch (SelfPlayerRank) {
        case PlayerRank::Rank1: text->text = team ? "تیمت برد!" : "بردی!"; break;
        case PlayerRank::Rank2: text->text = "نفر دوم شدی!"; break;
        case PlayerRank::Looser: text->text = team ? "تیمت باخت!" : "باختی!"; break;
        case PlayerRank::Left: text->text = "از بازی خارج شدی"; break;
    }
    banner->SetActive(true);
}

// Unlike the decided match, the steps run strictly one after another: 0.8 s for the block, 1.1 s
// of waiting, 1 s for the rewards. Banner and badges therefore come about 2.9 s after the start.
void Panel_MatchResult::MovePlayersAndRrewardsUpTie() {
    auto* section = PlayerSection.Get();
    auto* target = PlayerSectionSettleTarget.Get();
    if (!section || !target) return;
    auto me = WeakRef(this);
    Tween::Move(*section, target->Position(), kSectionMoveSeconds).SetEase(Ease::OutBack).OnComplete([me] {
        Tween::DelayedCall(me.Get(), kRewardsWaitSeconds, [me] {
            if (!me || !me->selfRewardTransform || !me->selfRewardSettleTarget) return;
            Tween::Move(*me->selfRewardTransform, me->selfRewardSettleTarget->Position(), kRewardsMoveSeconds)
                .SetEase(Ease::OutBack)
                .OnComplete([me] {
                    if (!me) return;
                    if (auto* draw = me->drawGameObject.Get()) {
                        // Switched off while the scale is set to zero, so the banner grows from
                        // nothing instead of showing at full size first.
                        draw->SetActive(false);
                        draw->SetLocalScale({0, 0, 0});
                        draw->SetActive(true);
                        Tween::Scale(*draw, 1.0f, kDrawScaleSeconds).SetEase(Ease::OutBack);
                    }
                    // A tie has no winner to bring forward, so the badges of the shown rows play
                    // together, without the delay of a decided match.
                    PlayBadge(me->selfItem);
                    for (const auto& row : me->otherItems) {
                        if (row && row->GetGameObject().ActiveSelf()) PlayBadge(row);
                    }
                });
        });
    });
}

void Panel_MatchResult::Close() {
    PlayDialogSound("BUTTON");
    StartTask([this] { return GoToMain(); }).Forget();
}

Task<void> Panel_MatchResult::GoToMain() {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    // Copied before the wait, since opening the main screen may take this panel away; nothing
    // after the wait touches a member. The step is reported only when the opening succeeded.
    auto bi = biManager;
    auto opening = coordinator->OpenMainScreen();
    if (!co_await std::move(opening)) co_return;
    Report(bi, onboardingStates::ReturnMainPanel);
}

void Panel_MatchResult::OnEscapeButton() { Close(); }
