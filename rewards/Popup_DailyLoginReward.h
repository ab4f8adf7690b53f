#pragma once
// The daily login dialog: the login streak as a row of day cards and the days-active track as a
// slider with milestone chests. Forced (the claim control, no close control), it is opened by
// the server's daily login notice and by the main screen when something can be claimed, and
// each press claims one kind: the streak day first, then the milestone. Unforced (the close
// control only), it shows the tracks from the free-rewards dialog. A successful claim shows the
// held table's rewards in the reward reveal.
//
// Without a held table it asks for one once; without records or a table it shows nothing
// claimable and offers its close control. A press while a claim is in flight is ignored, and a
// claim call that fails leaves the close control, so the forced dialog never traps the player.
#include <memory>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"
#include "rewards/DailyLoginRewardData.h"
#include "rewards/DailyLoginRewardRecords.h"

class BIManager;
class DailyLoginRewardPresenter;
class DaysActiveRewardPresenter;
class GameObject;
class NakamaManager;
class ParticleSystem;
class Slider;

class Popup_DailyLoginReward : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_DailyLoginReward";
    static constexpr double kEntranceDelaySeconds = 0.5;
    static constexpr double kSliderSeconds = 1.5;
    static constexpr int kCardCount = 7;   // the layout's day cards
    static constexpr int kChestCount = 4;  // and milestone chests

    // Editor-set.
    WeakRef<GameObject> closeButton;
    WeakRef<GameObject> claimButton;
    WeakRef<Slider> daysActiveSlider;
    std::vector<WeakRef<DailyLoginRewardPresenter>> dailyLoginRewardPresenters;  // card k shows day k + 1
    std::vector<WeakRef<DaysActiveRewardPresenter>> daysActiveRewardPresenters;  // chest k the k-th milestone
    std::vector<WeakRef<ParticleSystem>> particles;  // on while a milestone can be claimed
    WeakRef<GameObject> progressBar;
    WeakRef<GameObject> checkMark;
    WeakRef<GameObject> progressBarFill;
    std::vector<WeakRef<GameObject>> daysActiveRewardsList;
    std::vector<WeakRef<GameObject>> chestsList;
    std::vector<WeakRef<GameObject>> itemsList;

    std::shared_ptr<DailyLoginRewardRecords> dailyLoginRewardRecords;
    std::shared_ptr<BIManager> biManager;
    std::shared_ptr<NakamaManager> nakamaManager;

    // `records` is the facade's own object (none before the first notice).
    void Setup(std::shared_ptr<DailyLoginRewardRecords> records, bool forceToClaim);
    void ClaimReward();
    void SetupDailyLoginRewards();
    void SetupDaysActiveRewards();
    void Close() override;

    [[nodiscard]] bool IsForced() const { return forced; }
    [[nodiscard]] bool IsClaiming() const { return claiming; }

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    enum class Claim { LoginStreak, DaysActive };
    [[nodiscard]] static Task<void> ClaimAsync(WeakRef<Popup_DailyLoginReward> self, Claim kind);
    [[nodiscard]] static Task<void> FetchTable(WeakRef<Popup_DailyLoginReward> self);
    void PlayEntrance();
    void ShowControls();
    // The held table, or an empty one while none is held.
    [[nodiscard]] const DailyLoginRewardData& Table() const;

    bool forced = false;
    bool claiming = false;
    bool failed = false;        // a claim call failed: the close control stays
    bool tableAsked = false;    // the table is asked for once per dialog
};
