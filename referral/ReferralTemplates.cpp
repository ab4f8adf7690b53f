/*
 * Links the referral classes to the rest of the client by registering things rather than doing
 * work. One function gives the asset catalogue a builder for each template key; the other stores
 * callbacks in the login fetchers, the notification sections and the settings dialog. The referral
 * code itself runs later, when those owners call back.
 */
#include "referral/ReferralTemplates.h"

#include <utility>

#include "engine/assets/AssetCatalogue.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/dialogs/Popup_Setting.h"
#include "referral/Popup_EnterReferralCode.h"
#include "referral/Popup_Referral.h"
#include "referral/Popup_Referred.h"
#include "referral/ReferralItemPresenter.h"
#include "referral/ReferredItemPresenter.h"
#include "referral/ReferralPlayerPresenter.h"
#include "server/NakamaManager.h"

void RegisterReferralTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(ReferralItemPresenter::kTemplateKey, &ReferralItemPresenter::BuildTemplate);
    catalogue.RegisterTemplate(ReferralPlayerPresenter::kTemplateKey, &ReferralPlayerPresenter::BuildTemplate);
    catalogue.RegisterTemplate(Popup_Referred::kTemplateKey, &Popup_Referred::BuildTemplate);
    catalogue.RegisterTemplate(ReferredItemPresenter::kTemplateKey, &ReferredItemPresenter::BuildTemplate);
    catalogue.RegisterTemplate(Popup_Referral::kTemplateKey, &Popup_Referral::BuildTemplate);
    catalogue.RegisterTemplate(Popup_EnterReferralCode::kTemplateKey, &Popup_EnterReferralCode::BuildTemplate);
}

void InstallReferralWiring() {
    // Bound by reference, so the assignments land in the manager's own object; a copy would drop
    // them.
    auto& fetchers = NakamaManager::Fetchers();
    fetchers.GetReferralRewardsConfigListItems = [](NakamaManager& n) { return n.GetReferralRewardsConfigListItems(); };
    fetchers.ReferralCheckInvitedPlayers = [](NakamaManager& n) { return n.ReferralCheckInvitedPlayers(); };
    fetchers.ReferralCheckProgressionReward = [](NakamaManager& n) { return n.ReferralCheckProgressionReward(); };
    NakamaManager::Sections().referralInvited = [](NakamaManager& n, Notification notification) {
        n.HandleReferralInvited(std::move(notification));
    };
    // The settings dialog's referral-code entry: the code dialog in its place.
    Popup_Setting::EnterReferralCodeHook() = [] {
        // The coordinator is looked up when the hook runs, not at the wiring; without one, or when
        // the dialog does not open, the entry does nothing.
        auto* coordinator = ClientCoordinator::Instance();
        if (auto* dialog = coordinator ? coordinator->OpenPopup<Popup_EnterReferralCode>(false) : nullptr) dialog->Setup();
    };
}
