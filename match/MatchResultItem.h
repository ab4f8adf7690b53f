#pragma once
// The widgets of the result screen: a player's row, the rank badge in it, the winner badge's
// sound hook and one reward of the local player.
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "match/PlayerRank.h"
#include "server/VirtualCurrency.h"

class Image;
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
    // Editor-set.
    WeakRef<Text> nameText;
    WeakRef<Image> avatarImage;
    WeakRef<Image> frameImage;
    WeakRef<Text> levelText;
    WeakRef<PlayerRankStateAnimation> playerRankStateAnimation;

    void SetAvatarImage(const std::string& avatarName);
    void SetFrameImage(const std::string& frameName);
    // The friendship widget comes with the friends feature; rows show none until then.
    void SetupFriendStatus(const std::string& userID);
    void SetLevelData(int32_t level);

private:
    [[nodiscard]] Task<void> LoadAvatar(std::string avatarName);
    [[nodiscard]] Task<void> LoadFrame(std::string frameName);
};

class MatchResultRewardItem : public Component {
public:
    // Editor-set.
    WeakRef<Image> icon;
    WeakRef<Text> amount;

    VirtualCurrency virtualCurrency;

    void Setup(const VirtualCurrency& reward);

private:
    [[nodiscard]] Task<void> ShowCosmetic(std::string name);
};
