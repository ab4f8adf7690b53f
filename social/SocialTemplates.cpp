/*
 * Fills the asset catalogue with the templates of the social screens: the panels, popups, list
 * items and chat bubbles that other code can then ask for by key. One function does it in a
 * straight run, pairing a key held by a class with the address of that class's build function. It
 * keeps no state, borrows the catalogue only for the call, and never calls a builder itself.
 */
#include "social/SocialTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "social/AlertNotificationItemPresenter.h"
#include "social/FriendItemPresenter.h"
#include "social/FriendSection.h"
#include "social/FriendStatusPresenter.h"
#include "social/FriendSugestionItemPresenter.h"
#include "social/InviteNotificationItemPresenter.h"
#include "social/Panel_AddFriend.h"
#include "social/Panel_DirectChat.h"
#include "social/Popup_InspectProfile.h"
#include "social/Popup_Notifications.h"
#include "social/Popup_RemoveFriend.h"
#include "social/Popup_Report.h"
#include "social/RequestNotificationItemPresenter.h"

// Keys and builders come from the classes, so a key changed in its class follows here without an
// edit. A further template needs a line of its own here for this function to register it.
void RegisterSocialTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(FriendStatusPresenter::kTemplateKey, &FriendStatusPresenter::BuildTemplate);
    catalogue.RegisterTemplate(Popup_InspectProfile::kTemplateKey, &Popup_InspectProfile::BuildTemplate);
    catalogue.RegisterTemplate(Popup_RemoveFriend::kTemplateKey, &Popup_RemoveFriend::BuildTemplate);
    catalogue.RegisterTemplate(Popup_Report::kTemplateKey, &Popup_Report::BuildTemplate);
    catalogue.RegisterTemplate(Panel_AddFriend::kTemplateKey, &Panel_AddFriend::BuildTemplate);
    catalogue.RegisterTemplate(FriendSugestionItemPresenter::kTemplateKey, &FriendSugestionItemPresenter::BuildTemplate);
    catalogue.RegisterTemplate(FriendSection::kTemplateKey, &FriendSection::BuildTemplate);
    catalogue.RegisterTemplate(FriendItemPresenter::kTemplateKey, &FriendItemPresenter::BuildTemplate);
    catalogue.RegisterTemplate(Popup_Notifications::kTemplateKey, &Popup_Notifications::BuildTemplate);
    catalogue.RegisterTemplate(InviteNotificationItemPresenter::kTemplateKey, &InviteNotificationItemPresenter::BuildTemplate);
    catalogue.RegisterTemplate(RequestNotificationItemPresenter::kTemplateKey, &RequestNotificationItemPresenter::BuildTemplate);
    catalogue.RegisterTemplate(AlertNotificationItemPresenter::kTemplateKey, &AlertNotificationItemPresenter::BuildTemplate);
    catalogue.RegisterTemplate(Panel_DirectChat::kTemplateKey, &Panel_DirectChat::BuildTemplate);
    // The chat registers two templates beside its panel, one for each side's bubble, under
    // separate keys.
    catalogue.RegisterTemplate(Panel_DirectChat::kLeftBubbleKey, &Panel_DirectChat::BuildLeftBubble);
    catalogue.RegisterTemplate(Panel_DirectChat::kRightBubbleKey, &Panel_DirectChat::BuildRightBubble);
}
