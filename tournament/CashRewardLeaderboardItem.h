#pragma once
// One row of the tournament board, or the player's row pinned over it: rank, look, name and
// score in CRC, and beside ranks 1 to 10 the prize of that rank as reward cards on a prize
// marker whose button opens a short explanation.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "progression/LeaderboardUserData.h"
#include "server/CurrencyType.h"

class AssetLoader;
class GameObject;
class Image;
class NakamaManager;
class RewardItem;
class Sprite;
class Text;

class CashRewardLeaderboardItem : public Component {
public:
    static constexpr const char* kTemplateKey = "CashRewardLeaderboardItem";
    static constexpr int32_t kPrizeRanks = 10;

    std::shared_ptr<AssetLoader> assetLoader;
    std::shared_ptr<NakamaManager> nakamaManager;

    // Editor-set.
    WeakRef<Image> itemBackground;
    std::shared_ptr<const Sprite> selfItemBG;
    WeakRef<Image> avatarImage;
    WeakRef<Image> frameImage;
    WeakRef<Text> profileNameText;
    WeakRef<Text> rankText;
    WeakRef<Image> leaderboardCurrencyIcon;
    WeakRef<Text> leaderboardCurrencyText;
    WeakRef<GameObject> ticket;  // a ticket badge the tournament never shows
    WeakRef<Image> ticketIcon;
    WeakRef<Text> ticketText;
    std::string rewardItem = "RewardItem";  // the card template
    WeakRef<GameObject> chestImage;         // the prize marker
    WeakRef<GameObject> tip;
    WeakRef<GameObject> rewardParent;

    WeakRef<RewardItem> coinItem;
    WeakRef<RewardItem> gemItem;

    void Setup(const LeaderboardUserData& row, CurrencyType scoreType, bool isSelf);
    void OpenTip();

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void ShowPrize(int32_t rank);
    // The card of `type` shown with `amount`, made on first use; hidden without an amount.
    void ShowCard(WeakRef<RewardItem>& card, CurrencyType type, const std::optional<int32_t>& amount);

    uint64_t lookVersion = 0;
};
