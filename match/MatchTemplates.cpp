#include "match/MatchTemplates.h"

#include "framework/TemplateBuilders.h"
#include "match/Panel_MatchResult.h"
#include "match/Panel_OnlineGame.h"

void RegisterMatchTemplates(AssetCatalogue& catalogue) {
    RegisterPanelTemplate<Panel_OnlineGame>(catalogue);
    RegisterPanelTemplate<Panel_MatchResult>(catalogue);
}
