#include "social/SocialTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "social/FriendStatusPresenter.h"
#include "social/PlayerProfileDialog.h"

void RegisterSocialTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(FriendStatusPresenter::kTemplateKey, &FriendStatusPresenter::BuildTemplate);
    catalogue.RegisterTemplate(Popup_InspectProfile::kTemplateKey,
                               [](GameObject& root) { Popup_InspectProfile::BuildTemplate(root); });
}
