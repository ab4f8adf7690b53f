/*
 * Connects the reward dialogs to the rest of the client by filling tables and hooks; no dialog is
 * built or opened while these functions run. One function gives the catalogue a builder for each
 * template key, the other assigns callbacks that look up what they need when they are called.
 */
#include "rewards/RewardsTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "rewards/DailyLoginRewardDialogs.h"
#include "rewards/DailyLoginRewardPresenter.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/dialogs/Popup_Setting.h"
#include "framework/ui/Ui.h"
#include "rewards/Panel_TutorialVideo.h"
#include "rewards/PoorPeopleButton.h"
#include "rewards/Popup_DailyLoginReward.h"
#include "rewards/Popup_GiftCode.h"
#include "rewards/Popup_VideoTutorial.h"
#include "rewards/Popup_WelcomeBack.h"
#include "server/NakamaManager.h"

void RegisterRewardsTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Popup_DailyLoginReward::kTemplateKey, &Popup_DailyLoginReward::BuildTemplate);
    catalogue.RegisterTemplate(Popup_WelcomeBack::kTemplateKey, &Popup_WelcomeBack::BuildTemplate);
    catalogue.RegisterTemplate(DailyLoginRewardPresenter::kItemTemplateKey, &DailyLoginRewardPresenter::BuildItemTemplate);
    catalogue.RegisterTemplate(Popup_GiftCode::kTemplateKey, &Popup_GiftCode::BuildTemplate);
    catalogue.RegisterTemplate(Popup_VideoTutorial::kTemplateKey, &Popup_VideoTutorial::BuildTemplate);
    catalogue.RegisterTemplate(Panel_TutorialVideo::kTemplateKey, &Panel_TutorialVideo::BuildTemplate);
    // The daily coins' button for a dialog that claims through it (the free-rewards dialog).
    catalogue.RegisterTemplate(PoorPeopleButton::kTemplateKey, [](GameObject& root) { PoorPeopleButton::Build(Ui(root)); });
}

void InstallRewardsWiring() {
    // The manager arrives as an argument and nothing is captured, so these can be installed before
    // one exists. Assigning again replaces the earlier callback.
    NakamaManager::Fetchers().GetDailyLoginRewardConfig = [](NakamaManager& n) { return n.GetDailyLoginRewardConfig(); };
    NakamaManager::Fetchers().GetVideoTutorialRewardConfig = [](NakamaManager& n) {
        return n.GetVideoTutorialRewardConfig();
    };
    // The settings dialog's gift-code button: the entry in place of the settings, with no action.
    Popup_Setting::EnterGiftCodeHook() = [] {
        // Looked up on each press; without a coordinator or a dialog the press does nothing.
        auto* coordinator = ClientCoordinator::Instance();
        if (auto* dialog = coordinator ? coordinator->OpenPopup<Popup_GiftCode>(false) : nullptr) dialog->Setup({});
    };
}
