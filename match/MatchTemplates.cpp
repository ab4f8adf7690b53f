#include "match/MatchTemplates.h"

#include "framework/TemplateBuilders.h"
#include "match/MatchItemPicker.h"
#include "match/Panel_MatchResult.h"
#include "match/Panel_OnlineGame.h"

void RegisterMatchTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Panel_OnlineGame::kTemplateKey, &Panel_OnlineGame::BuildTemplate);
    catalogue.RegisterTemplate(Popup_ChooseSticker::kTemplateKey, &Popup_ChooseSticker::BuildTemplate);
    catalogue.RegisterTemplate(Popup_ChooseChat::kTemplateKey, &Popup_ChooseChat::BuildTemplate);
    RegisterPanelTemplate<Panel_MatchResult>(catalogue);
}
