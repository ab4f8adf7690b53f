/*
 * Draws a path row and keeps track of the players on it. A setup call stores the level, picks the
 * card and badge, then writes the number and binds the taps; players join afterwards through
 * AddPlayer. Two dictionaries under the same user id hold each player's record and avatar view.
 * The claimed flags derived from the records drive the marker, the claim button and the pulse,
 * while ShowCount works out again which avatars are visible whenever a player joins, leaves or is
 * claimed.
 */
#include "referral/ReferralItemPresenter.h"

#include <set>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsText.h"
#include "referral/ReferralPlayerPresenter.h"

namespace {

// An editor reference that is unset or already gone is skipped, so a template without some part
// still works.
void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* o = object.Get()) o->SetActive(shown);
}

template <typename T>
void ShowPart(const WeakRef<T>& part, bool shown) {
    if (auto* p = part.Get()) p->GetGameObject().SetActive(shown);
}

// A player without a record counts as having nothing to claim: such players sit here because of
// their level alone.
bool Unclaimed(const std::shared_ptr<ReferralRewardItem>& record) { return record && !record->IsClaimed(); }

}  // namespace

// Upper bounds are inclusive: 1000 coins give Coin_02, 1001 give Coin_03, and 5001 gems give
// Gem_06.
std::optional<ShopCurrencyTypeEnum> ReferralItemPresenter::RewardIcon(const VirtualCurrency& reward) {
    using S = ShopCurrencyTypeEnum;
    const bool coin = reward.Type == CurrencyType::Coin;
    const int32_t amount = reward.Amount;
    if (amount <= 0 || amount > 10000) return std::nullopt;
    if (amount <= 1000) return coin ? S::Coin_02 : S::Gem_02;
    if (amount <= 2000) return coin ? S::Coin_03 : S::Gem_03;
    if (amount <= 5000) return coin ? S::Coin_04 : S::Gem_04;
    return coin ? S::Coin_06 : S::Gem_06;
}

void ReferralItemPresenter::SetLevelNumber() {
    if (auto* text = levelText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(level));
}

// The old listeners go first, or a second setup would make one tap open the popup twice. The
// listener copies the level at binding time, so level must be set before this call.
void ReferralItemPresenter::BindOpenReferred(OpenReferredPopupAction open, bool fromRewardRow) {
    auto* button = itemButton.Get();
    if (!button) return;
    button->onClick.RemoveAllListeners();
    button->onClick.AddListener([open = std::move(open), rowLevel = level, fromRewardRow] {
        PlayDialogSound("BUTTON");
        if (open) open(rowLevel, fromRewardRow);
    });
}

void ReferralItemPresenter::SetupNormal(int32_t rowLevel, OpenReferredPopupAction OpenReferredPopup) {
    level = rowLevel;
    SetAsNormal();
    SetLevelNumber();
    BindOpenReferred(std::move(OpenReferredPopup), false);
}

void ReferralItemPresenter::SetupReward(int32_t rowLevel, ClaimableRewardData data, ClaimAction onClaim,
                                        OpenReferredPopupAction OpenReferredPopup) {
    level = rowLevel;
    claimableRewardData = std::move(data);
    onClaimReward = std::move(onClaim);
    // The chest is tested before the empty list, so row 25 gets its chest whatever its rewards
    // hold. On the other rows only the first reward is drawn.
    if (level == kChestLevel) {
        SetAsRewardChest();
    } else if (claimableRewardData.Rewards.empty()) {
        // Nothing to show as the reward: the row still places and claims its players.
        GlobalLogger::LogWarning("ReferralItemPresenter: the reward \"" + claimableRewardData.Name + "\" of row " +
                                 std::to_string(level) + " grants nothing; drawn as a normal row");
        SetAsNormal();
    } else {
        SetAsReward(claimableRewardData.Rewards.front());
    }
    SetLevelNumber();
    BindOpenReferred(std::move(OpenReferredPopup), true);
    if (auto* button = claimButton.Get()) {
        button->onClick.RemoveAllListeners();
        // The listener holds the row weakly, so a tap that arrives after the row is gone does
        // nothing.
        button->onClick.AddListener([self = WeakRef(this)] {
            if (self) self->OnClaimTapped();
        });
    }
}

// Hands one record to the claim callback and changes nothing on the row itself; the claimed state
// arrives later through SetAsClaimed.
void ReferralItemPresenter::OnClaimTapped() {
    PlayDialogSound("BUTTON");
    // The last unclaimed player in the order of adding is the one shown first.
    std::shared_ptr<ReferralRewardItem> chosen;
    // Each unclaimed record overwrites the one before. With A and C unclaimed and B claimed, added
    // in that order, C is chosen, and A once C is marked claimed.
    for (const auto& userId : playerDataDictionary.Keys()) {
        const auto& record = playerDataDictionary.Find(userId)->first;
        if (Unclaimed(record)) chosen = record;
    }
    if (chosen && onClaimReward) onClaimReward(chosen);
}

void ReferralItemPresenter::SetLook(size_t look, size_t badge) {
    if (auto* card = rowBackground.Get(); card && rowSpriteList[look]) card->sprite = rowSpriteList[look];
    if (auto* image = levelImage.Get()) image->sprite = levelSpriteList[badge];
}

void ReferralItemPresenter::SetAsNormal() {
    SetLook(0, 1);
    if (auto* badge = levelImage.Get()) badge->GetGameObject().SetLocalScale(Vector3::One() * kNormalBadgeScale);
    Show(rewardArea, false);
}

// Builds on the template's starting state, where the chest is hidden and the icon and amount are
// on, so only the area around them is switched here. The amount is written even when no icon
// matches it.
void ReferralItemPresenter::SetAsReward(const VirtualCurrency& reward) {
    SetLook(1, 0);
    if (const auto icon = RewardIcon(reward)) {
        auto assets = ServiceLocator::TryFind<AssetLoader>();
        if (auto* image = rewardImage.Get(); image && assets) image->sprite = assets->GetShopIconSprite(*icon);
    }
    if (auto* text = rewardText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(reward.Amount));
    Show(rewardArea, true);
}

void ReferralItemPresenter::SetAsRewardChest() {
    SetLook(2, 0);
    ShowPart(rewardImage, false);
    ShowPart(rewardText, false);
    Show(chestPicture, true);
    Show(rewardArea, true);
    Show(rewardBackground, false);
}

void ReferralItemPresenter::SetPlayer(const std::vector<Player>& players) {
    for (const auto& [record, profile] : players) {
        // A missing avatar template ends the adding too. Players added before the failure stay on
        // the row; those after it are not tried.
        if (!AddPlayer(record, profile)) return;
    }
}

bool ReferralItemPresenter::AddPlayer(std::shared_ptr<ReferralRewardItem> record, NakamaUserData profile) {
    // A profile without an id is filed under the empty string, so a second one on the same row is
    // refused as a duplicate.
    const std::string userId = profile.UserID.value_or("");
    if (playerPresenters.ContainsKey(userId)) {
        GlobalLogger::LogError("ReferralItemPresenter: " + userId + " is on row " + std::to_string(level) + " already");
        return false;
    }
    auto* catalogue = AssetCatalogue::Current();
    auto* container = avatarContainer.Get();
    GameObject* made = catalogue && container ? catalogue->Instantiate(avatarTemplate, container) : nullptr;
    auto* view = made ? made->GetComponent<ReferralPlayerPresenter>() : nullptr;
    if (!view) {
        GlobalLogger::LogError("ReferralItemPresenter: no avatar template " + avatarTemplate);
        return false;
    }
    view->Setup(record, profile);
    // The claimed look is the default; only an unclaimed record turns it off below.
    view->SetClaimState(true);
    playerPresenters.Set(userId, WeakRef(view));
    if (Unclaimed(record)) {
        view->SetClaimState(false);
        // Avatars with something to claim move to the front, since only the first two are visible.
        // Adding unclaimed A and then unclaimed B puts B before A.
        made->SetAsFirstSibling();
        isRewardsClaimed = false;
        isThereAnyUnclaimedReward = true;
        ShowClaimState();
        StartPulse();
    }
    // Must follow the entry in playerPresenters, because ShowCount hides any avatar it does not
    // find there.
    ShowCount();
    playerDataDictionary.Set(userId, Player(std::move(record), std::move(profile)));
    return true;
}

// Leaves the claim flags, marker and pulse as they are. When a claim also moves the player away,
// call SetAsClaimed first, while the record is still here to be marked.
void ReferralItemPresenter::RemovePlayer(const std::string& userID) {
    if (auto* found = playerPresenters.Find(userID)) {
        if (auto* view = found->Get()) view->GetGameObject().Destroy();
    }
    playerPresenters.Erase(userID);
    playerDataDictionary.Erase(userID);
    ShowCount();
}

void ReferralItemPresenter::SetAsClaimed(const std::string& userID) {
    if (auto* found = playerPresenters.Find(userID)) {
        if (auto* view = found->Get()) view->SetClaimState(true);
    }
    if (auto* player = playerDataDictionary.Find(userID); player && player->first) player->first->IsClaimed(true);
    // Assumes that nothing is left to claim until the loop finds an unclaimed record.
    isRewardsClaimed = true;
    for (const auto& userId : playerPresenters.Keys()) {
        const auto* player = playerDataDictionary.Find(userId);
        auto* view = playerPresenters.Find(userId)->Get();
        if (!player || !view || !Unclaimed(player->first)) continue;
        // Moving each one to the front in the order of adding leaves the last of them first, the
        // same player OnClaimTapped picks next.
        view->GetGameObject().SetAsFirstSibling();
        isRewardsClaimed = false;
        isThereAnyUnclaimedReward = true;
    }
    ShowClaimState();
    if (isRewardsClaimed) {
        StopPulse();
        isThereAnyUnclaimedReward = false;
    } else {
        StartPulse();
    }
    ShowCount();
}

void ReferralItemPresenter::ShowClaimState() {
    ShowPart(claimButton, !isRewardsClaimed);
    Show(readyMarker, !isRewardsClaimed);
}

// With five players, two avatars show and the text reads "+ 3"; with two or fewer the text is
// hidden.
void ReferralItemPresenter::ShowCount() {
    const size_t count = playerPresenters.Count();
    // Two avatars fit the row, the first two in the container's order; the count stands for the rest.
    std::set<const ReferralPlayerPresenter*> onRow;
    for (const auto& userId : playerPresenters.Keys()) onRow.insert(playerPresenters.Find(userId)->Get());
    if (auto* container = avatarContainer.Get()) {
        size_t shown = 0;
        for (size_t i = 0; i < container->ChildCount(); ++i) {
            auto* child = container->GetChild(i);
            // A child whose view is not in playerPresenters takes no place, so an avatar just
            // removed stays hidden and uses up neither slot, even if the container still lists it.
            const bool kept = onRow.contains(child->GetComponent<ReferralPlayerPresenter>());
            child->SetActive(kept && shown < kVisibleAvatars);
            shown += kept;
        }
    }
    auto* text = invitedPlayerCountText.Get();
    if (!text) return;
    text->GetGameObject().SetActive(count > kVisibleAvatars);
    if (count > kVisibleAvatars) text->text = GameExtensions::ToFixFarsi("+ " + std::to_string(count - kVisibleAvatars));
}

void ReferralItemPresenter::StartPulse() {
    if (IsPulsing()) return;
    auto* image = rewardImage.Get();
    if (!image) return;
    auto& icon = image->GetGameObject();
    // Stored only once, before the first pulse, so a size caught in mid-pulse can never become the
    // base that later pulses grow from.
    if (!rewardScale) rewardScale = icon.LocalScale();
    rewardTween = Tween::Scale(icon, *rewardScale * kPulseScale, kPulseSeconds).SetLoops(-1, LoopType::Yoyo);
}

// Killing the tween can leave the icon at an in-between size, so its own scale is written back.
// Without an earlier pulse this does nothing.
void ReferralItemPresenter::StopPulse() {
    if (rewardTween) rewardTween->Kill();
    rewardTween.reset();
    if (auto* image = rewardImage.Get(); image && rewardScale) image->GetGameObject().SetLocalScale(*rewardScale);
}

// The pulse repeats without end, so it has to be stopped before the icon goes away.
void ReferralItemPresenter::OnDestroyed() { StopPulse(); }
