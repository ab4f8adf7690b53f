/*
 * Binds template keys to the static functions that build them, for the match screens, the voice
 * control, the start banner and the sticker and chat popups. Key and builder come from the same
 * class, so a new template here needs one more pair.
 */
#include "match/MatchTemplates.h"

#include "framework/widgets/TemplateBuilders.h"
#include "match/MatchStartBanner.h"
#include "match/Panel_MatchResult.h"
#include "match/Panel_OnlineGame.h"
#include "match/PhotonVoiceCtrl.h"
#include "match/Popup_ChooseChat.h"
#include "match/Popup_ChooseSticker.h"

void RegisterMatchTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Panel_OnlineGame::kTemplateKey, &Panel_OnlineGame::BuildTemplate);
    catalogue.RegisterTemplate(Panel_MatchResult::kTemplateKey, &Panel_MatchResult::BuildTemplate);
    // Rows and items made in numbers have their own key and builder, apart from the screen that
    // holds them.
    catalogue.RegisterTemplate(Panel_MatchResult::kRewardTemplateKey, &Panel_MatchResult::BuildRewardTemplate);
    catalogue.RegisterTemplate(PhotonVoiceCtrl::kTemplateKey, &PhotonVoiceCtrl::BuildTemplate);
    catalogue.RegisterTemplate(MatchStartBanner::kTemplateKey, &MatchStartBanner::BuildTemplate);
    catalogue.RegisterTemplate(Popup_ChooseSticker::kTemplateKey, &Popup_ChooseSticker::BuildTemplate);
    catalogue.RegisterTemplate(Popup_ChooseSticker::kItemTemplateKey, &Popup_ChooseSticker::BuildItemTemplate);
    catalogue.RegisterTemplate(Popup_ChooseChat::kTemplateKey, &Popup_ChooseChat::BuildTemplate);
    catalogue.RegisterTemplate(Popup_ChooseChat::kItemTemplateKey, &Popup_ChooseChat::BuildItemTemplate);
    // Further sticker templates are added to the same catalogue by this call.
    RegisterStickerTemplates(catalogue);
}
