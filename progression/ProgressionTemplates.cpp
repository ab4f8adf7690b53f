/*
 * Registers the build functions of the leaderboard panel, its list item and the progression popup
 * under their own keys, then lets PathViewTemplates add the path's views. Nothing is built here;
 * the functions are only passed on.
 */
#include "progression/ProgressionTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "progression/List_LeaderboardItem.h"
#include "progression/Panel_Leaderboard.h"
#include "progression/PathViewTemplates.h"
#include "progression/Popup_Progression.h"

void RegisterProgressionTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Panel_Leaderboard::kTemplateKey, &Panel_Leaderboard::BuildTemplate);
    catalogue.RegisterTemplate(List_LeaderboardItem::kTemplateKey, &List_LeaderboardItem::BuildTemplate);
    catalogue.RegisterTemplate(Popup_Progression::kTemplateKey, &Popup_Progression::BuildTemplate);
    PathViewTemplates::Register(catalogue);
}
