#pragma once
// The widgets of the result screen's player rows: a player's row, the rank badge in it and the
// winner badge's sound hook.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "match/PlayerRank.h"

class Animator;
class FriendStatusWidget;
class Image;
class ParticleSystem;
class Sprite;
class Text;

class PlayerRankStateAnimation : public Component {
public:
    // Editor-set.
    std::shared_ptr<const Sprite> winnerSprite, winnerTeamSprite, secondWinnerSprite, looserSprite, looserTeamSprite;
    WeakRef<Image> image;
    WeakRef<GameObject> particleGameObject;  // may be absent

    PlayerRank playerRank = PlayerRank::Rank1;

    void Setup(PlayerRank rank, bool isTeam);
    // Shows the badge; its animation is the template's.
    void Play();
    // Called from the badge's animation: the sparkle only for the first two places.
    void PlayParticles();
};

class MatchWinnerBadgeAnimation : public Component {
public:
    void PlayerWinnerParticle();
};

class MatchResultItem : public Component {
public:
    static constexpr const char* kFriendStatusOrigin = "Match Result Item";
    static constexpr double kPrizeDelaySeconds = 1;

    // Editor-set.
    WeakRef<Animator> animator;  // may be absent
    WeakRef<ParticleSystem> coinParticle;
    WeakRef<Text> betAmountText;
    WeakRef<Text> nameText;
    WeakRef<Image> avatarImage;
    WeakRef<Image> frameImage;
    WeakRef<GameObject> winnerCrown;
    WeakRef<GameObject> preFoundAvatarImage;
    WeakRef<Image> levelImage;
    WeakRef<Image> foundImage;
    WeakRef<Text> levelText;
    WeakRef<FriendStatusWidget> friendUIStatus;  // may be absent: the row shows no friendship
    WeakRef<PlayerRankStateAnimation> playerRankStateAnimation;

    void SetAvatarImage(const std::string& avatarName);
    void SetFrameImage(const std::string& frameName);
    // The add-friend button, pending mark or friend mark for that player, when the row has the
    // friendship widget.
    void SetupFriendStatus(const std::string& userID);

    // The operations the row's animations and controls may call.
    void SetupRankState(PlayerRank playerRank, bool isTeam);
    void SetCrown();
    // Before the row's data: the bet and the level hidden; with data: the level shown.
    void SetForStart(bool alreadyHasData);
    void PlayParticle();
    void SetBetToZero();
    // The prize shows in the bet's place a second later.
    void SetRewardEarned(int64_t prize);
    void PlayWinParticle(int64_t prize);
    void displayName(const std::string& profileName);
    void displayBetAmount(const std::string& betAmount);
    void SetLevelData(int32_t level);
    void SetFakeFound();

protected:
    void OnCreated() override;

private:
    [[nodiscard]] Task<void> LoadAvatar(std::string avatarName);
    [[nodiscard]] Task<void> LoadFrame(std::string frameName);
    void PlayCoins();
    void ShowPrizeLater(int64_t prize);
};
