#include "groups/GroupsTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "groups/Popup_SearchGroup.h"

void RegisterGroupsTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Popup_SearchGroup::kTemplateKey, &Popup_SearchGroup::BuildTemplate);
}
