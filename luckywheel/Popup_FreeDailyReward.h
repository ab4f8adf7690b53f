#pragma once
// The free-rewards dialog: a top row of three time-based cards (the lucky wheel, the free daily
// coins, the free gems) and a list of one-time entries (the referral programme, gift codes, the
// daily-login rewards). It grants nothing itself: each card opens its feature's own dialog or
// screen. A feature whose dialog the game does not hold yet shows its card locked.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"
#include "luckywheel/FreeDailyReward.h"
#include "luckywheel/FreeDailyRewardType.h"

class FreeDailyRewardOneTimeItemPresenter;
class FreeDailyRewardTimeBasedItemPresenter;
class GameObject;
class NakamaManager;

class Popup_FreeDailyReward : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_FreeDailyReward";
    // The dialogs the entries open, by catalogue key, and the daily coins' claiming button.
    static constexpr const char* kReferralDialog = "Popup_Referral";
    static constexpr const char* kGiftCodeDialog = "Popup_GiftCode";
    static constexpr const char* kPoorPeopleButton = "PoorPeopleButton";

    // Editor-set.
    std::vector<FreeDailyReward> freeDailyReward;  // by FreeDailyRewardType value
    std::string oneTimeTemplate = "FreeDailyRewardOneTimeItemPresenter";
    WeakRef<GameObject> oneTimeList;
    std::string timeBasedTemplate = "FreeDailyRewardTimeBasedItemPresenter";
    WeakRef<GameObject> timeBasedRow;
    WeakRef<GameObject> poorPeopleButton;  // the daily coins' button, made hidden from its key

    const std::vector<FreeDailyRewardType> freeDailyRewardOneTimeOrders{
        FreeDailyRewardType::Reffered, FreeDailyRewardType::GiftCode, FreeDailyRewardType::DailyRewardsPopup};
    const std::vector<FreeDailyRewardType> freeDailyRewardTimeBasedOrders{
        FreeDailyRewardType::Luckywheel, FreeDailyRewardType::Daily, FreeDailyRewardType::Adgem};
    std::map<FreeDailyRewardType, WeakRef<FreeDailyRewardOneTimeItemPresenter>> freeDailyRewardOneTimeItemPresenter;
    std::map<FreeDailyRewardType, WeakRef<FreeDailyRewardTimeBasedItemPresenter>> freeDailyRewardTimeBasedItemPresenter;

    void Setup();
    void Close() override;

    // The child position of the list that each one-time entry takes.
    [[nodiscard]] static size_t ListPosition(FreeDailyRewardType type);

    static void BuildTemplate(GameObject& root);

private:
    [[nodiscard]] static Task<void> CreateOneTimeCards(WeakRef<Popup_FreeDailyReward> self);
    // Sets the daily-coin card up again once the claim's answer has moved the next claim time.
    [[nodiscard]] static Task<void> AwaitDailyCoinAnswer(WeakRef<Popup_FreeDailyReward> self,
                                                         std::shared_ptr<NakamaManager> nakama, int64_t before);
    void CreateOneTimeCard(FreeDailyRewardType type);
    void CreateTimeBasedCard(FreeDailyRewardType type);
    void SetupDailyCoinCard();
    void ClaimDailyCoins();
    [[nodiscard]] const FreeDailyReward& Entry(FreeDailyRewardType type) const;
};
