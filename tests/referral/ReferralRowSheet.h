/*
 * Builds a stage with a backdrop and a column, and puts rows of the referral path into it on
 * request. Normal and Reward each create a row from the catalogue template and set it up with
 * callbacks that write into the sheet's own lists, so a test taps a row and then reads what was
 * reported. The callbacks hold a pointer to the sheet, so it has to stay in place while its rows
 * can still be tapped.
 */
#pragma once
// Rows of the referral path built on a stage the way the referral dialog builds them, for the
// row tests and the gallery: players as profiles with records the test owns.
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/ui/Ui.h"
#include "referral/ReferralItemPresenter.h"
#include "tests/support/SceneDriver.h"

inline NakamaUserData ReferralProfile(const std::string& userId, int32_t level, const std::string& avatar = "cosmetic_avatar_opponent_boy") {
    NakamaUserData profile(userId, userId, "بازیکن " + userId, avatar, level);
    profile.Frame = "cosmetic_frame_default";
    return profile;
}

inline std::shared_ptr<ReferralRewardItem> ReferralRecord(const std::string& userId, const std::string& name,
                                                          int32_t level, bool claimed = false) {
    // The record's time is the Unix epoch, a fixed value, so records do not depend on when the
    // tests run.
    return std::make_shared<ReferralRewardItem>(userId, name, claimed, DateTime::FromUnixSeconds(0), level);
}

struct ReferralRowSheet {
    explicit ReferralRowSheet(SceneDriver& driver) : driver(driver) {
        auto& stage = driver.Stage("ReferralRows");
        Ui column(stage);
        column.Child("Backdrop").Stretch().Fill("navyDeep");
        column.Child("Rows").Stretch({90, 90, 200, 200}).Column(24);
        // Backdrop is child 0 and Rows child 1, so adding another child before Rows would move
        // this index.
        rows = stage.GetChild(1);
    }

    ReferralItemPresenter& Row() {
        auto* made = driver.Catalogue().Instantiate(ReferralItemPresenter::kTemplateKey, rows);
        return *made->GetComponent<ReferralItemPresenter>();
    }
    ReferralItemPresenter& Normal(int32_t level) {
        auto& row = Row();
        // Captures the sheet, not the row: taps on different rows land in one list, in tap order.
        row.SetupNormal(level, [this](int32_t at, bool fromReward) { opened.emplace_back(at, fromReward); });
        return row;
    }
    ReferralItemPresenter& Reward(int32_t level, std::vector<VirtualCurrency> rewards) {
        auto& row = Row();
        row.SetupReward(level, ClaimableRewardData("reached_level_" + std::to_string(level), ClaimableRewardType::Referral, std::move(rewards)),
                        [this](std::shared_ptr<ReferralRewardItem> record) { claimed.push_back(record); },
                        [this](int32_t at, bool fromReward) { opened.emplace_back(at, fromReward); });
        return row;
    }

    SceneDriver& driver;
    GameObject* rows = nullptr;
    std::vector<std::pair<int32_t, bool>> opened;
    // Holds the same shared records the row was given, so a test can compare them by pointer.
    std::vector<std::shared_ptr<ReferralRewardItem>> claimed;
};
