/*
 * Gives the catalogue the builders of five templates and the login fetch its wheel step. Both
 * functions only store function references, so no screen is built and no request is sent here.
 */
#include "luckywheel/LuckyWheelTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "luckywheel/FreeDailyRewardOneTimeItemPresenter.h"
#include "luckywheel/FreeDailyRewardTimeBasedItemPresenter.h"
#include "luckywheel/LuckyWheelItemPresenter.h"
#include "luckywheel/Panel_LuckyWheel.h"
#include "luckywheel/Popup_FreeDailyReward.h"
#include "server/NakamaManager.h"

// Each template is registered under its class's own kTemplateKey, so a changed key is followed
// here without an edit.
void RegisterLuckyWheelTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Panel_LuckyWheel::kTemplateKey, &Panel_LuckyWheel::BuildTemplate);
    catalogue.RegisterTemplate(LuckyWheelItemPresenter::kTemplateKey, &LuckyWheelItemPresenter::BuildTemplate);
    catalogue.RegisterTemplate(Popup_FreeDailyReward::kTemplateKey, &Popup_FreeDailyReward::BuildTemplate);
    catalogue.RegisterTemplate(FreeDailyRewardOneTimeItemPresenter::kTemplateKey,
                               &FreeDailyRewardOneTimeItemPresenter::BuildTemplate);
    catalogue.RegisterTemplate(FreeDailyRewardTimeBasedItemPresenter::kTemplateKey,
                               &FreeDailyRewardTimeBasedItemPresenter::BuildTemplate);
}

void InstallLuckyWheelWiring() {
    // The lambda captures nothing and receives the manager as its argument, so it holds no object
    // alive.
    NakamaManager::Fetchers().GetLuckyWheelConfig = [](NakamaManager& n) { return n.GetLuckyWheelConfig(); };
}
