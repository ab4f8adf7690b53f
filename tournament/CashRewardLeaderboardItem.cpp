/*
 * Fills one board row from a leaderboard record: texts and icons are set at once, while the avatar
 * and frame are shown by a task started from Setup. The rank arrives as text and has to parse as a
 * whole number before any prize is looked up; the prize comes from the reward configuration held
 * by the game-server facade, at the rank's place in its list. Coins and gems then each go through
 * the same card routine, which makes a card or hides it.
 */
#include "tournament/CashRewardLeaderboardItem.h"

#include <charconv>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/rewards/RewardItem.h"
#include "progression/LeaderboardRowLook.h"
#include "server/NakamaManager.h"
#include "tournament/CashRewardCards.h"

namespace {

// The whole text must be one number that fits 32 bits: "12" gives 12, while "", "12a" and an
// overflowing value give none. The check of the stop position is what rejects trailing characters.
std::optional<int32_t> ParseRank(const std::string& text) {
    int32_t rank = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, rank);
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    return rank;
}

}  // namespace

void CashRewardLeaderboardItem::OnCreated() {
    assetLoader = ServiceLocator::TryFind<AssetLoader>();
    nakamaManager = ServiceLocator::TryFind<NakamaManager>();
}

void CashRewardLeaderboardItem::Setup(const LeaderboardUserData& row, CurrencyType scoreType, bool isSelf) {
    // A row built into its screen's template is made before the services may be registered.
    if (!assetLoader) assetLoader = ServiceLocator::TryFind<AssetLoader>();
    if (!nakamaManager) nakamaManager = ServiceLocator::TryFind<NakamaManager>();
    if (auto* hidden = ticket.Get()) hidden->SetActive(false);
    if (auto* image = itemBackground.Get(); image && isSelf) {
        image->color = Color::White();
        image->sprite = selfItemBG;
    }
    if (auto* text = rankText.Get()) text->text = row.Rank.empty() ? "-" : GameExtensions::ToFixFarsi(row.Rank);
    if (auto* icon = leaderboardCurrencyIcon.Get()) {
        icon->sprite = scoreType == CurrencyType::CRC && assetLoader ? assetLoader->GetCRC() : LeaderboardCurrencyIcon(scoreType);
    }
    // Each Setup takes a new number, and the task gets both that number and the address of the
    // live counter, so a look requested for an earlier record can be told from the current one.
    // The names are captured as copies because the row argument is only a reference.
    const uint64_t wanted = ++lookVersion;
    FireAndForget(StartTask([this, wanted, avatar = row.AvatarName, frame = row.Frame] {
        return ShowLeaderboardLook(WeakRef<Component>(this), &lookVersion, wanted, avatarImage, frameImage, avatar, frame);
    }));
    if (auto* text = profileNameText.Get()) text->text = GameExtensions::ToFixFarsi(row.DisplayName);
    if (auto* text = leaderboardCurrencyText.Get()) {
        text->text = row.Score.empty() ? "0"
                                       : GameExtensions::ToFixFarsi(GameExtensions::GetNumericDisplayAmountFromRaw(row.Score));
    }
    // A rank that is no number, such as the empty one shown as "-", leaves the prize cards and the
    // marker untouched.
    if (const auto rank = ParseRank(row.Rank)) ShowPrize(*rank);
}

void CashRewardLeaderboardItem::ShowPrize(int32_t rank) {
    if (rank > kPrizeRanks) {
        if (auto* marker = chestImage.Get()) marker->SetActive(false);
        return;
    }
    if (rank < 1) return;
    const auto* config = nakamaManager && nakamaManager->cRRewardConfig ? &*nakamaManager->cRRewardConfig : nullptr;
    const auto* prizes = config && config->LeaderboardRewards ? &*config->LeaderboardRewards : nullptr;
    // Ranks count from 1 and the list from 0: rank 1 reads entry 0. With five prizes configured,
    // rank 6 gives 5, which is past the end and takes the branch without a prize. The guard above
    // keeps rank 0 and below from wrapping to a huge index.
    const auto at = static_cast<size_t>(rank - 1);
    if (!prizes || at >= prizes->size()) {
        // The configuration names fewer prizes than the board shows: this rank has none.
        ShowCard(coinItem, CurrencyType::Coin, std::nullopt);
        ShowCard(gemItem, CurrencyType::Gem, std::nullopt);
        if (auto* marker = chestImage.Get()) marker->SetActive(false);
        return;
    }
    const LeaderboardReward& prize = (*prizes)[at];
    ShowCard(coinItem, CurrencyType::Coin, prize.Coins);
    ShowCard(gemItem, CurrencyType::Gem, prize.Gems);
    if (auto* marker = chestImage.Get()) marker->SetActive(true);
}

// An amount of zero counts as no amount. That case returns before the card is asked for, so a rank
// that pays no gems never causes a gem card to be made.
void CashRewardLeaderboardItem::ShowCard(WeakRef<RewardItem>& card, CurrencyType type, const std::optional<int32_t>& amount) {
    if (!amount || *amount == 0) {
        if (auto* shown = card.Get()) shown->GetGameObject().SetActive(false);
        return;
    }
    auto* shown = ShownRewardCard(card, rewardItem, rewardParent.Get());
    if (!shown) return;
    shown->Setup(VirtualCurrency(type, *amount));
    shown->SetupReward();
}

void CashRewardLeaderboardItem::OpenTip() {
    if (auto* bubble = tip.Get()) bubble->SetActive(!bubble->ActiveSelf());
}
