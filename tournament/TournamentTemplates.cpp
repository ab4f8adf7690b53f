/*
 * Makes the tournament known to the rest of the game: its screen, dialogs and list items to the
 * asset catalogue, and its fetch calls to the server facade. Both functions only store functions
 * for later use; no layout is built and no request is sent here.
 */
#include "tournament/TournamentTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "framework/core/Panel.h"
#include "server/NakamaManager.h"
#include "tournament/CashRewardLeaderboardItem.h"
#include "tournament/CashRewardQuestItem.h"
#include "tournament/Panel_CashReward.h"
#include "tournament/Popup_CashRewardChest.h"
#include "tournament/Popup_CashRewardIntroduction.h"
#include "tournament/Popup_CashRewardUpcoming.h"
#include "tournament/Popup_CashRewardWinner.h"

// Each key is paired with the builder of its own class. A new tournament template needs its line
// here before anything asks the catalogue for it.
void RegisterTournamentTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Panel_CashReward::kTemplateKey, &Panel_CashReward::BuildTemplate);
    catalogue.RegisterTemplate(Popup_CashRewardChest::kTemplateKey, &Popup_CashRewardChest::BuildTemplate);
    catalogue.RegisterTemplate(Popup_CashRewardIntroduction::kTemplateKey, &Popup_CashRewardIntroduction::BuildTemplate);
    catalogue.RegisterTemplate(Popup_CashRewardUpcoming::kTemplateKey, &Popup_CashRewardUpcoming::BuildTemplate);
    catalogue.RegisterTemplate(Popup_CashRewardWinner::kTemplateKey, &Popup_CashRewardWinner::BuildTemplate);
    catalogue.RegisterTemplate(CashRewardQuestItem::kTemplateKey, &CashRewardQuestItem::BuildTemplate);
    catalogue.RegisterTemplate(CashRewardLeaderboardItem::kTemplateKey, &CashRewardLeaderboardItem::BuildTemplate);
}

void InstallTournamentWiring() {
    // Taken by reference so that the assignments reach the shared hooks and not a copy. The
    // lambdas capture nothing and receive the manager when called, so they can be set before one
    // exists.
    auto& hooks = NakamaManager::Fetchers();
    hooks.GetCashRewardQuestsConfig = [](NakamaManager& n) { return n.GetCashRewardQuestsConfig(); };
    hooks.GetCashRewardChestConfig = [](NakamaManager& n) { return n.GetCashRewardChestConfig(); };
    hooks.GetPhoneNumberRequests = [](NakamaManager& n) { return n.GetPhoneNumberRequests(); };
}
