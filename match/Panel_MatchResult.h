#pragma once
// The screen after every online match: the player's new level when it rose (and then, from level
// 5, the rating prompt), the players in rows with their rank badges, the local player's rewards
// reckoned from the arena's lists, and the way back to the main screen.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/AvatarData.h"
#include "board/GameFinishState.h"
#include "board/PlayerID.h"
#include "engine/Task.h"
#include "framework/core/Panel.h"
#include "match/MatchResultLayout.h"
#include "match/MatchmakerData.h"
#include "match/PlayerRank.h"

class AssetLoader;
class BIManager;
class Image;
class MatchResultItem;
class NakamaManager;
struct NakamaUserData;
class Text;

class Panel_MatchResult : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_MatchResult";
    static constexpr const char* kRewardTemplateKey = "MatchResultReward";
    static constexpr int kRatingLevel = 5;  // the first level whose level-up may ask for a rating
    // The rows' block: five places one row high, the winner's place and the four players.
    static constexpr float kRowSlot = 185;
    static constexpr int kRowSlots = 5;

    // Editor-set.
    WeakRef<Image> levelStarImage;
    WeakRef<Text> levelNumberText;
    WeakRef<GameObject> levelUpParticle;
    std::vector<WeakRef<MatchResultItem>> playerItems;  // four; the first is the local player's
    WeakRef<GameObject> levelUpSection;
    WeakRef<GameObject> PlayerSection;
    WeakRef<GameObject> PlayerSectionSettleTarget;
    WeakRef<GameObject> opponentWinnerSettleTarget;
    WeakRef<GameObject> closeButton;
    WeakRef<Image> arenaIcon;
    WeakRef<GameObject> selfRewardTransform;
    WeakRef<GameObject> selfRewardSettleTarget;
    std::string prefabRewards = kRewardTemplateKey;
    WeakRef<GameObject> drawGameObject;
    WeakRef<GameObject> outcomeBanner;  // a decided match's outcome in words, where the draw banner goes
    WeakRef<Text> outcomeText;

    MatchmakerData matchmakerData;
    GameFinishState gameFinishState = GameFinishState::Looser;
    std::map<PlayerID, AvatarData> MapPlayerIDAvatarDataDictionary;
    PlayerID SelfPlayerID = PlayerID::Player_Unspecified;
    MatchRanking Ranking;
    PlayerRank SelfPlayerRank = PlayerRank::Looser;
    bool isSetUp = false;
    bool serverReadsDone = false;  // Setup's reads (presence to progression) have all ended
    // The names the match screen's checks read.
    std::map<PlayerID, AvatarData>& avatarDataDictionary = MapPlayerIDAvatarDataDictionary;
    MatchRanking& ranking = Ranking;
    PlayerID& selfPlayerID = SelfPlayerID;

    // The own profile read after the match; the server's by default (tests give their own).
    std::function<Task<std::shared_ptr<NakamaUserData>>()> readSelfProfile;
    std::vector<VirtualCurrency> shownRewards;  // what SpawnRewards put up

    [[nodiscard]] Task<void> Setup(MatchmakerData data, GameFinishState state, std::map<PlayerID, AvatarData> seats,
                                   PlayerID self, MatchRanking playerRanking, PlayerRank rank);
    void Close() override;
    void OnEscapeButton() override;

    static void BuildTemplate(GameObject& root);
    static void BuildRewardTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void OnCreatedChecks() const;
    void SetUpMatchResult(PlayerID selfID);
    void StackRows();
    void ShowOutcome(bool team);
    void RiseWinner(std::function<void()> arrived);
    void FillRow(MatchResultItem& row, const NakamaUserData& profile, bool friendship, bool team);
    [[nodiscard]] Task<void> SpawnRewards(std::vector<VirtualCurrency> rewards, bool tie);
    void MovePlayersAndRrewardsUp();
    void MovePlayersAndRrewardsUpTie();
    void RatingCheck(int32_t level);
    void ShowLevelUp(int32_t level);
    [[nodiscard]] static Task<void> ReadProgression(std::weak_ptr<NakamaManager> server);
    [[nodiscard]] bool IsTie() const { return gameFinishState == GameFinishState::Tie; }
    [[nodiscard]] Task<void> GoToMain();

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<AssetLoader> assetLoader;
    std::shared_ptr<BIManager> biManager;
    std::shared_ptr<NakamaUserData> updatedProfile;
    WeakRef<MatchResultItem> selfItem;
    WeakRef<MatchResultItem> winnerPlayerItem;
    std::vector<WeakRef<MatchResultItem>> otherItems;
};
