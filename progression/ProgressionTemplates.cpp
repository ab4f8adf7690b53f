#include "progression/ProgressionTemplates.h"

#include "framework/TemplateBuilders.h"
#include "progression/Panel_CashReward.h"
#include "progression/Panel_Leaderboard.h"

void RegisterProgressionTemplates(AssetCatalogue& catalogue) {
    RegisterPanelTemplate<Panel_CashReward>(catalogue);
    RegisterPanelTemplate<Panel_Leaderboard>(catalogue);
}
