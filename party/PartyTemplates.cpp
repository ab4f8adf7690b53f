/*
 * Ties the template key of each party screen to the static function that builds it, so that the
 * catalogue can make the screen from its key later.
 */
#include "party/PartyTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "party/ArenaSectionController.h"
#include "party/Panel_Party.h"
#include "party/PartyInviteItemPresenter.h"
#include "party/Popup_KickPartyPlayer.h"
#include "party/Popup_PartyExit.h"
#include "party/Popup_ArenaTutorial.h"
#include "party/Popup_PartyInvitation.h"

// Has to run before one of these keys is instantiated. Popup_PartyInvitation, for one, asks the
// catalogue for its rows by template name and logs an error for a friend whose row cannot be made.
void RegisterPartyTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Panel_Party::kTemplateKey, &Panel_Party::BuildTemplate);
    catalogue.RegisterTemplate(ArenaSectionController::kTemplateKey, &ArenaSectionController::BuildTemplate);
    catalogue.RegisterTemplate(Popup_ArenaTutorial::kTemplateKey, &Popup_ArenaTutorial::BuildTemplate);
    catalogue.RegisterTemplate(Popup_PartyExit::kTemplateKey, &Popup_PartyExit::BuildTemplate);
    catalogue.RegisterTemplate(Popup_KickPartyPlayer::kTemplateKey, &Popup_KickPartyPlayer::BuildTemplate);
    catalogue.RegisterTemplate(Popup_PartyInvitation::kTemplateKey, &Popup_PartyInvitation::BuildTemplate);
    catalogue.RegisterTemplate(PartyInviteItemPresenter::kTemplateKey, &PartyInviteItemPresenter::BuildTemplate);
}
