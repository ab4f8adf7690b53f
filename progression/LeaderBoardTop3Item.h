#pragma once
// One place of the leaderboard's podium (ranks 1 to 3): the player's avatar and frame, name,
// medal and rank, score, and the place's prize, shown in a bubble when its button is tapped. An
// empty place shows the default player with a score of 0 and a disabled button.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "progression/LeaderboardUserData.h"
#include "server/CurrencyType.h"
#include "server/VirtualCurrency.h"

class Button;
class GameObject;
class Image;
class Sprite;
class Text;

class LeaderBoardTop3Item : public Component {
public:
    static constexpr const char* kEmptyName = "کاربر Zelmora";

    // Editor-set.
    WeakRef<GameObject> normalSection;
    WeakRef<GameObject> cashRewardSection;
    WeakRef<Image> itemBackground;
    std::vector<std::shared_ptr<const Sprite>> backgroundList;  // by rank - 1
    std::vector<std::shared_ptr<const Sprite>> rankIconList;
    std::vector<Color> rankTextColorList;
    WeakRef<Image> avatarImage;
    WeakRef<Image> frameImage;
    WeakRef<Text> profileNameText;
    WeakRef<Image> rankIcon;
    WeakRef<Text> rankText;
    WeakRef<Image> leaderboardCurrencyIcon;
    WeakRef<Text> leaderboardCurrencyText;
    WeakRef<Button> leaderboardItemButton;
    WeakRef<GameObject> rewardPopup;
    WeakRef<Image> rewardImage;
    WeakRef<Text> rewardAmountText;

    void Setup(const LeaderboardUserData& data, CurrencyType currencyType, bool isSelf);
    void SetEmpty();
    void SetReward(const std::optional<VirtualCurrency>& reward);
    // The button's tap: the prize bubble shows and stays until the place is emptied.
    void OnItemButton();

private:
    void ShowLook(std::string avatarName, std::string frameName);
    uint64_t lookVersion = 0;
};
