#pragma once
// The progression path as the build defines it: which items stand at which level, which of them
// are chests and which unlock a section of the app. It answers whether a section is unlocked at
// the player's level (cached: a section once found unlocked stays so), names the waiting chest
// for the path dialog, builds and unlocks the dialog's path views and claims a chest.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/IService.h"
#include "framework/extensions/OrderedDictionary.h"
#include "progression/Progression.h"

class Animator;
class GameObject;
class PathLevelProgressions;
class PointRewards;
class Text;

class ProgressionManager : public IService, public std::enable_shared_from_this<ProgressionManager> {
public:
    // For a level listed twice the first asset counts.
    explicit ProgressionManager(const std::vector<Progression>& progressions);

    OrderedDictionary<int32_t, Progression> progressionPath;
    std::vector<UnlockableSectionName> currentlyUnlocked;
    // The views of the last path built, by level, in the path's order.
    OrderedDictionary<int32_t, WeakRef<PathLevelProgressions>> levelItemsDictionary;
    OrderedDictionary<int32_t, std::vector<WeakRef<PointRewards>>> levelPointRewardsDictionary;

    // From the cache; on a miss the levels up to the player's are walked into it first.
    [[nodiscard]] bool IsUnlocked(UnlockableSectionName section);
    // Afresh for the given level; the cache is left alone.
    [[nodiscard]] bool IsUnlocked(UnlockableSectionName section, int32_t level) const;
    // Adds the unlock keys of levels 1 to the player's level to currentlyUnlocked.
    void CheckCurrentProgression();
    // The unlock keys of levels 1 to `level`.
    [[nodiscard]] std::vector<UnlockableSectionName> CheckCurrentProgression(int32_t level) const;

    // Shows the ready or the not-ready object for the waiting chest and writes its name and level
    // (the player's level when none waits) and the level's text.
    void CheckClaimedReward(GameObject* noReady, GameObject* ready, Animator* readyAnimator,
                            std::string& unClaimedProgressionRewardName, int32_t& unClaimedProgressionRewardNameLevel,
                            Text* cliamReadyLevelText);
    // The path's markers, dots and items as children of `content`, from catalogue templates.
    void CreateRewardPath(const std::string& levelTemplate, const std::string& dotTemplate,
                          const std::string& itemTemplate, GameObject& content);
    void CreateProgressionRewards(const Progression& progression, const std::string& itemTemplate,
                                  const std::string& dotTemplate, GameObject& content);
    // Unlocks the drawn markers and items of every level up to the player's.
    void UnLockPath();

    // Claims the chest; on the server's yes shows the reward, reloads the owned cosmetics when
    // one was given, sends the analytics and reloads the profile and the record. A refusal ends
    // quietly; a failed call or read reaches the caller.
    [[nodiscard]] Task<void> ClaimReward(int32_t level, std::string rewardName);
    [[nodiscard]] Task<void> ClaimRewardForLevel(int32_t level, std::string rewardName);
    [[nodiscard]] Task<int32_t> GetFirstUnclaimedLevel();
    [[nodiscard]] Task<bool> HasNewProgress();
    // Changes the client's copy of the record only.
    [[nodiscard]] Task<void> SetLevelProgress(int32_t level, bool claimed);
    [[nodiscard]] bool HasChest(int32_t level) const;

    // The text shown for a claim the server credited under a name the configuration lacks.
    static constexpr const char* kClaimedWithoutContents = "جایزه‌ات دریافت شد";

private:
    void AddUnlockKeys(int32_t level, std::vector<UnlockableSectionName>& into) const;
};
