/*
 * Fills one podium place from a leaderboard row, or with defaults when nobody holds it, and
 * handles its prize bubble. Setup and SetEmpty both load the pictures through ShowLook, whose
 * counter lets a newer request overrule an older one. The prize is separate: SetEmpty disables the
 * button, and only SetReward with a value enables it again, so it has to come after SetEmpty.
 */
#include "progression/LeaderBoardTop3Item.h"

#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/core/ServiceLocator.h"
#include "framework/assets/ShopCurrencyTypeEnum.h"
#include "progression/LeaderboardRowLook.h"

void LeaderBoardTop3Item::Setup(const LeaderboardUserData& data, CurrencyType currencyType, bool /*isSelf*/) {
    if (auto* section = normalSection.Get()) section->SetActive(true);
    if (auto* section = cashRewardSection.Get()) section->SetActive(false);
    auto* rank = rankText.Get();
    if (data.Rank != "-") {
        if (rank) rank->text = GameExtensions::ToFixFarsi(data.Rank);
        // The lists are per place; a rank past them keeps the place's own look.
        const auto index = static_cast<size_t>(data.NumRank) - 1;
        // A NumRank of 0 would wrap the unsigned index to a huge value, so it is ruled out first.
        // Rank 2 reads entry 1 of each list, and each list is checked by its own size, so a short
        // one only leaves its own part unchanged.
        if (data.NumRank >= 1) {
            if (auto* image = itemBackground.Get(); image && index < backgroundList.size()) {
                image->sprite = backgroundList[index];
            }
            if (auto* image = rankIcon.Get(); image && index < rankIconList.size()) image->sprite = rankIconList[index];
            if (rank && index < rankTextColorList.size()) rank->color = rankTextColorList[index];
        }
    } else if (rank) {
        rank->text = "-";
    }
    if (auto* icon = leaderboardCurrencyIcon.Get()) icon->sprite = LeaderboardCurrencyIcon(currencyType);
    ShowLook(data.AvatarName, data.Frame);
    if (auto* text = profileNameText.Get()) text->text = data.DisplayName;
    if (auto* text = leaderboardCurrencyText.Get()) {
        text->text = GameExtensions::ToFixFarsi(GameExtensions::GetNumericDisplayAmountFromRaw(data.Score));
    }
}

void LeaderBoardTop3Item::SetEmpty() {
    if (auto* button = leaderboardItemButton.Get()) button->SetInteractable(false);
    if (auto* popup = rewardPopup.Get()) popup->SetActive(false);
    if (auto* rank = rankText.Get()) rank->text = "-";
    // Empty names still go through ShowLook, because that raises the counter and stops a load for
    // the previous player from landing here.
    ShowLook("", "");
    if (auto* text = profileNameText.Get()) text->text = kEmptyName;
    if (auto* text = leaderboardCurrencyText.Get()) text->text = "0";
}

void LeaderBoardTop3Item::SetReward(const std::optional<VirtualCurrency>& reward) {
    // Without a prize the button, picture and amount all keep their present state.
    if (!reward) return;
    if (auto* button = leaderboardItemButton.Get()) button->SetInteractable(true);
    const bool gems = reward->Type == CurrencyType::Gem;
    if (auto assets = ServiceLocator::TryFind<AssetLoader>()) {
        if (auto* image = rewardImage.Get()) {
            image->sprite = assets->GetShopIconSprite(gems ? ShopCurrencyTypeEnum::Gem_02 : ShopCurrencyTypeEnum::Coin_02);
        }
    }
    if (auto* text = rewardAmountText.Get()) text->text = "x " + GameExtensions::ToFixFarsi(std::to_string(reward->Amount));
}

void LeaderBoardTop3Item::OnItemButton() {
    PlayDialogSound("BUTTON");
    if (auto* popup = rewardPopup.Get(); popup && !popup->ActiveSelf()) popup->SetActive(true);
}

// Raises the counter and hands the load both its address and the new value. If two calls give 1
// and then 2, the first load resumes, finds 2 instead of 1 and stops. The names are taken by value
// because the load can outlast the caller's row data.
void LeaderBoardTop3Item::ShowLook(std::string avatarName, std::string frameName) {
    const uint64_t wanted = ++lookVersion;
    FireAndForget(StartTask([this, wanted, avatarName = std::move(avatarName), frameName = std::move(frameName)] {
        return ShowLeaderboardLook(WeakRef<Component>(this), &lookVersion, wanted, avatarImage, frameImage, avatarName,
                                   frameName);
    }));
}
