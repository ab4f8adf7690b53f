#include "social/SocialTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "social/Popup_InspectProfile.h"

void RegisterSocialTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Popup_InspectProfile::kTemplateKey,
                               [](GameObject& root) { Popup_InspectProfile::BuildTemplate(root); });
}
