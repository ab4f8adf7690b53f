/*
 * Works out from the configured path and the player's level which sections are open, draws the
 * path and carries a chest claim through. Level questions walk the levels from 1 upward and gather
 * unlock keys, into the cache or into a fresh list. CreateRewardPath has to run before UnLockPath,
 * which works on the weak view references it leaves behind. Claiming and HasNewProgress hold the
 * manager only weakly across their waits, and the methods that judge or change the player's record
 * load it again first.
 */
#include "progression/ProgressionManager.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/extensions/GameExtensionsEconomy.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/rewards/Popup_Reward.h"
#include "progression/PathLevelProgressions.h"
#include "progression/PointRewards.h"
#include "server/NakamaManager.h"

namespace {

constexpr const char* kReadyTrigger = "ReadyButton";

// UnlockSoon counts the same as Unlock here, so a section marked either way opens once its level
// is reached.
bool Unlocks(const ProgressionReward& reward) {
    return reward.activateRewardType == ActivateRewardType::Unlock ||
           reward.activateRewardType == ActivateRewardType::UnlockSoon;
}

// The player's level now; 0 without a profile.
int32_t PlayerLevel() {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    return nakama && nakama->selfNakamaUserData ? nakama->selfNakamaUserData->Level : 0;
}

// Tells a chest configured with no contents from one that is not configured; RewardsOf gives an
// empty list for both.
bool Configured(const NakamaManager& nakama, const std::string& name) {
    return nakama.progressionRewardDataDictionary && nakama.progressionRewardDataDictionary->count(name) > 0;
}

// Returns a copy, so the caller can go on using the list across a wait even if the configuration
// is replaced meanwhile.
std::vector<VirtualCurrency> RewardsOf(const NakamaManager& nakama, const std::string& name) {
    if (!nakama.progressionRewardDataDictionary) return {};
    const auto found = nakama.progressionRewardDataDictionary->find(name);
    return found == nakama.progressionRewardDataDictionary->end() ? std::vector<VirtualCurrency>{}
                                                                   : found->second.Rewards;
}

}  // namespace

ProgressionManager::ProgressionManager(const std::vector<Progression>& progressions) {
    for (const auto& progression : progressions) progressionPath.TryAdd(progression.level, progression);
}

void ProgressionManager::AddUnlockKeys(int32_t level, std::vector<UnlockableSectionName>& into) const {
    const auto* progression = progressionPath.Find(level);
    if (!progression) return;
    for (const auto& reward : progression->progressionRewardsList) {
        // A key is added once even if several levels carry it, which keeps the cache from growing
        // each time the path is walked again.
        if (Unlocks(reward) && std::find(into.begin(), into.end(), reward.unlockKey) == into.end()) {
            into.push_back(reward.unlockKey);
        }
    }
}

bool ProgressionManager::IsUnlocked(UnlockableSectionName section) {
    const auto held = [&] {
        return std::find(currentlyUnlocked.begin(), currentlyUnlocked.end(), section) != currentlyUnlocked.end();
    };
    // The cache answers first and nothing here removes from it, so a section stays open even if
    // the level read later is lower. A section still locked costs a full walk at each call.
    if (held()) return true;
    CheckCurrentProgression();
    return held();
}

bool ProgressionManager::IsUnlocked(UnlockableSectionName section, int32_t level) const {
    const auto keys = CheckCurrentProgression(level);
    return std::find(keys.begin(), keys.end(), section) != keys.end();
}

void ProgressionManager::CheckCurrentProgression() {
    // The level is read again at each step: it may rise while the path is walked.
    for (int32_t level = 1; level <= PlayerLevel(); ++level) AddUnlockKeys(level, currentlyUnlocked);
}

std::vector<UnlockableSectionName> ProgressionManager::CheckCurrentProgression(int32_t level) const {
    std::vector<UnlockableSectionName> keys;
    for (int32_t at = 1; at <= level; ++at) AddUnlockKeys(at, keys);
    return keys;
}

void ProgressionManager::CheckClaimedReward(GameObject* noReady, GameObject* ready, Animator* readyAnimator,
                                            std::string& rewardName, int32_t& rewardLevel, Text* levelText) {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    const auto [waiting, name] =
        nakama ? nakama->IsThereAnyUnClaimedProgressionReward() : std::pair<bool, std::optional<std::string>>{};
    GlobalLogger::Log("CheckClaimedReward : " + std::string(waiting ? "True" : "False") + " " + name.value_or(""));
    // The level comes from the name's end: "progression_12" gives 12. Both the waiting flag and a
    // name are needed before it is parsed.
    const auto level = waiting && name ? ProgressionRewardLevel(*name) : std::nullopt;
    if (level) {
        if (noReady) noReady->SetActive(false);
        if (ready) ready->SetActive(true);
        if (readyAnimator) readyAnimator->SetTrigger(kReadyTrigger);
        // The name is written only in this branch; when nothing waits the caller's string keeps
        // its earlier value, while the level is written either way.
        rewardName = *name;
        rewardLevel = *level;
    } else {
        // A waiting name that names no level shows as nothing waiting.
        rewardLevel = PlayerLevel();
        if (ready) ready->SetActive(false);
        if (noReady) noReady->SetActive(true);
    }
    if (levelText) {
        levelText->text = GameExtensions::ToFixFarsi(std::to_string(rewardLevel), false, true) + " : " +
                          GameExtensions::ToFixFarsi("سطح", false, true);
    }
}

void ProgressionManager::CreateRewardPath(const std::string& levelTemplate, const std::string& dotTemplate,
                                          const std::string& itemTemplate, GameObject& content) {
    // Cleared before the catalogue is looked up, so without one the lookups are empty rather than
    // pointing at an earlier path. Only the lookups are emptied; objects already under the content
    // stay there.
    levelItemsDictionary.Clear();
    levelPointRewardsDictionary.Clear();
    auto* catalogue = AssetCatalogue::Current();
    if (!catalogue) return;
    for (const auto& [level, progression] : progressionPath) {
        auto* markerObject = catalogue->Instantiate(levelTemplate, &content);
        (void)catalogue->Instantiate(dotTemplate, &content);
        auto* marker = markerObject ? markerObject->GetComponent<PathLevelProgressions>() : nullptr;
        if (marker) marker->SetupLevel(level);
        // The level is entered even when the template yields no marker, so HasChest still finds
        // it; UnLockPath therefore tests the reference as well as the entry.
        levelItemsDictionary.TryAdd(level, WeakRef<PathLevelProgressions>(marker));
        levelPointRewardsDictionary.TryAdd(level, {});
        CreateProgressionRewards(progression, itemTemplate, dotTemplate, content);
    }
}

// Each item is followed by its own dot, after the marker and dot placed by CreateRewardPath. A
// level with two pictured rewards thus adds marker, dot, item, dot, item, dot, in that order.
void ProgressionManager::CreateProgressionRewards(const Progression& progression, const std::string& itemTemplate,
                                                  const std::string& dotTemplate, GameObject& content) {
    auto* catalogue = AssetCatalogue::Current();
    std::vector<WeakRef<PointRewards>> items;
    for (const auto& reward : progression.progressionRewardsList) {
        auto picture = catalogue && !reward.rewardIconChest.empty() ? catalogue->LoadSprite(reward.rewardIconChest)
                                                                    : nullptr;
        // A picture can only come from a catalogue, so passing this test also proves the catalogue
        // pointer is not null for the Instantiate calls below.
        if (!picture) {
            GlobalLogger::Log("CreateProgressionRewards: no picture for " + reward.rewardName);
            continue;
        }
        auto* itemObject = catalogue->Instantiate(itemTemplate, &content);
        (void)catalogue->Instantiate(dotTemplate, &content);
        auto* item = itemObject ? itemObject->GetComponent<PointRewards>() : nullptr;
        // An object without the PointRewards component stays on the path with its dot, but is left
        // out of the list and so is not unlocked later.
        if (!item) continue;
        item->Setup(reward.rewardName, std::move(picture), nullptr);
        items.emplace_back(item);
    }
    // Replaces the empty list that CreateRewardPath entered for this level; when this method is
    // called by itself it creates the entry.
    levelPointRewardsDictionary.Set(progression.level, std::move(items));
}

void ProgressionManager::UnLockPath() {
    // Levels without a marker are passed over: a path with gaps unlocks what it has.
    for (int32_t level = 1; level <= PlayerLevel(); ++level) {
        // Two checks are needed: the level may have no entry, and the view behind an entry may
        // have been destroyed since the path was drawn.
        if (const auto* marker = levelItemsDictionary.Find(level); marker && marker->Get()) marker->Get()->UnlockLevel();
        if (const auto* items = levelPointRewardsDictionary.Find(level)) {
            for (const auto& item : *items) {
                if (auto* view = item.Get()) view->Unlock();
            }
        }
    }
}

namespace {

// The order matters: the server's claim comes first, then the reveal, the owned cosmetics, the
// analytics, the profile and last the record. The parameters are held by value because the
// coroutine can outlive its caller's strings, and the manager is weak so that a claim in progress
// does not keep it alive.
Task<void> Claim(std::weak_ptr<ProgressionManager> weak, int32_t level, std::string name) {
    if (name.empty()) co_return;
    auto nakama = ServiceLocator::Find<NakamaManager>();
    auto claiming = nakama->ProgressionClaimReward(name);
    const StatusTriple claimed = co_await std::move(claiming);
    if (!claimed.success) {
        GlobalLogger::Log("ClaimReward refused: " + name + " " + std::to_string(claimed.code));
        co_return;
    }
    // Three cases follow. Contents are revealed and reported; a name missing from the
    // configuration gets a toast; a chest configured with an empty list shows nothing and goes
    // straight to reloading the record.
    const auto rewards = RewardsOf(*nakama, name);
    if (!rewards.empty()) {
        if (auto* coordinator = ClientCoordinator::Instance()) {
            // The popup opens before the remaining requests, so the player sees the reward without
            // waiting for them.
            if (auto* popup = coordinator->OpenPopup<Popup_Reward>(true)) popup->Setup(rewards, nullptr, true);
        }
        // One cosmetic among the rewards is enough to reload the wallet; a chest of plain currency
        // skips the request.
        if (std::any_of(rewards.begin(), rewards.end(), [](const auto& r) { return GameExtensions::IsInventory(r); })) {
            auto owning = nakama->GetInventoryWallet();
            co_await std::move(owning);
        }
        auto self = weak.lock();
        if (!self) co_return;
        auto reporting = self->ClaimRewardForLevel(level, name);
        // The manager can be released here because ClaimRewardForLevel only hands the level and
        // name to a free coroutine, which uses no member of it.
        self.reset();
        co_await std::move(reporting);
        auto profile = nakama->GetSelfNakamaUserData();
        (void)co_await std::move(profile);
    } else if (!Configured(*nakama, name)) {
        // Credited under a name the configuration does not hold: no empty reveal, a plain word.
        GlobalLogger::LogWarning("ClaimReward: no contents configured for " + name);
        if (auto* coordinator = ClientCoordinator::Instance()) {
            coordinator->CreateToastMsg(ProgressionManager::kClaimedWithoutContents);
        }
    }
    auto reading = nakama->GetPlayerProgressionState();
    (void)co_await std::move(reading);
}

Task<void> ReportClaim(int32_t level, std::string name) {
    auto nakama = ServiceLocator::Find<NakamaManager>();
    auto bi = ServiceLocator::Find<BIManager>();
    bi->GameAnalyticsDesign("ProgressionPath", "Claimed:" + std::to_string(level),
                            "At:" + std::to_string(PlayerLevel()), "", "");
    for (const auto& reward : RewardsOf(*nakama, name)) {
        if (GameExtensions::IsInventory(reward)) {
            auto loader = ServiceLocator::Find<CosmeticLoader>();
            // Cosmetic reward types lie 100 above the matching InventoryItemType, so a type value
            // of 103 is loaded as kind 3. The IsInventory test has to come first, since the
            // subtraction has no meaning for other currencies.
            const auto kind = static_cast<InventoryItemType>(static_cast<int32_t>(reward.Type) - 100);
            auto loading = loader->LoadAndInstantiateType(kind, reward.Name.value_or(""));
            const auto asset = co_await std::move(loading);
            // The exception passes through Claim to its caller, so the later rewards go unreported
            // and the profile and record are not reloaded; events already sent stand.
            if (!asset) throw std::runtime_error("ClaimRewardForLevel: no cosmetic " + reward.Name.value_or(""));
            // A cosmetic is reported with an amount of 1 whatever the reward's Amount holds; other
            // currencies report their own amount.
            bi->GameAnalyticsResource(true, reward.Type, 1, "PurchaseCosmetic", false, asset->NameEn());
            bi->GameAnalyticsDesign("ProgressionPath", MemberName(reward.Type), asset->NameEn(), "", "");
        } else {
            bi->GameAnalyticsResource(true, reward.Type, reward.Amount, "ProgressionPath", true, "");
        }
    }
}

}  // namespace

// Not a coroutine itself: the weak pointer is taken during the call, so nothing that runs after a
// wait depends on this object. The manager must be owned by a shared_ptr, or the pointer is empty
// and the claim stops before its analytics.
Task<void> ProgressionManager::ClaimReward(int32_t level, std::string rewardName) {
    return Claim(weak_from_this(), level, std::move(rewardName));
}

Task<void> ProgressionManager::ClaimRewardForLevel(int32_t level, std::string rewardName) {
    return ReportClaim(level, std::move(rewardName));
}

// The answer is the first unclaimed item in the record's own order, not the lowest level. With
// progression_5 claimed and progression_10 unclaimed it is 10; with two items, both claimed, it is
// 3; without a record it is 1. An unclaimed item whose name holds no level is only counted.
Task<int32_t> ProgressionManager::GetFirstUnclaimedLevel() {
    auto nakama = ServiceLocator::Find<NakamaManager>();
    auto reading = nakama->GetPlayerProgressionState();
    (void)co_await std::move(reading);
    int32_t count = 0;
    if (nakama->playerProgressionState && nakama->playerProgressionState->PlayerProgressionRewardItems) {
        for (const auto& [key, item] : *nakama->playerProgressionState->PlayerProgressionRewardItems) {
            if (!item.IsClaimed) {
                if (const auto level = ProgressionRewardLevel(key)) co_return *level;
            }
            ++count;
        }
    }
    co_return count + 1;
}

Task<bool> ProgressionManager::HasNewProgress() {
    std::weak_ptr<ProgressionManager> weak = weak_from_this();
    auto nakama = ServiceLocator::Find<NakamaManager>();
    auto reading = nakama->GetPlayerProgressionState();
    (void)co_await std::move(reading);
    const int32_t level = PlayerLevel();
    auto self = weak.lock();
    if (!self) co_return false;
    auto first = self->GetFirstUnclaimedLevel();
    // GetFirstUnclaimedLevel touches no member of the manager, so its wait can finish after the
    // manager has gone.
    self.reset();
    const int32_t unclaimed = co_await std::move(first);
    self = weak.lock();
    // The unclaimed level serves only as a bound: 100 goes on to the check of the player's own
    // level, 101 ends with false.
    if (!self || unclaimed > 100) co_return false;
    const auto* progression = self->progressionPath.Find(level);
    if (!progression || progression->progressionRewardsList.empty()) co_return false;
    // Bound after both waits, so it refers to the record as the second load left it.
    const auto& record = nakama->playerProgressionState;
    const PlayerProgressionRewardItem* item =
        record && record->PlayerProgressionRewardItems
            ? record->PlayerProgressionRewardItems->Find("progression_" + std::to_string(level))
            : nullptr;
    // A level with rewards but no item in the record counts as new progress; only an item marked
    // claimed makes the answer false.
    co_return !item || !item->IsClaimed;
}

// The record is loaded before the flag is set, so the change lands on the fresh copy. A level
// without an item is left alone; none is created for it.
Task<void> ProgressionManager::SetLevelProgress(int32_t level, bool claimed) {
    auto nakama = ServiceLocator::Find<NakamaManager>();
    auto reading = nakama->GetPlayerProgressionState();
    (void)co_await std::move(reading);
    auto& record = nakama->playerProgressionState;
    if (!record || !record->PlayerProgressionRewardItems) co_return;
    if (auto* item = record->PlayerProgressionRewardItems->Find("progression_" + std::to_string(level))) {
        item->IsClaimed = claimed;
    }
}

// True for the levels walked by the last CreateRewardPath, whatever rewards they hold, and false
// for all levels before a path is built.
bool ProgressionManager::HasChest(int32_t level) const { return levelItemsDictionary.ContainsKey(level); }
