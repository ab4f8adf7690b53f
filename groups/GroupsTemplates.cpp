#include "groups/GroupsTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "groups/GroupChatMessageItemPresenter.h"
#include "groups/GroupChatPresenter.h"
#include "groups/GroupChatSection.h"
#include "groups/GroupMemberItemPresenter.h"
#include "groups/GroupSearchItem.h"
#include "groups/PlayerHasNoGroupSection.h"
#include "groups/Popup_InspectGroup.h"
#include "groups/Popup_SearchGroup.h"

void RegisterGroupsTemplates(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(Popup_SearchGroup::kTemplateKey, &Popup_SearchGroup::BuildTemplate);
    catalogue.RegisterTemplate(GroupSearchItem::kTemplateKey, &GroupSearchItem::BuildTemplate);
    catalogue.RegisterTemplate(PlayerHasNoGroupSection::kTemplateKey, &PlayerHasNoGroupSection::BuildTemplate);
    catalogue.RegisterTemplate(GroupChatPresenter::kTemplateKey, &GroupChatPresenter::BuildTemplate);
    catalogue.RegisterTemplate(GroupChatSection::kTemplateKey, &GroupChatSection::BuildTemplate);
    catalogue.RegisterTemplate(Popup_InspectGroup::kTemplateKey, &Popup_InspectGroup::BuildTemplate);
    catalogue.RegisterTemplate(GroupMemberItemPresenter::kTemplateKey, &GroupMemberItemPresenter::BuildTemplate);
    using Item = GroupChatMessageItemPresenter;
    catalogue.RegisterTemplate(Item::kLeftTemplateKey, &Item::BuildLeftTemplate);
    catalogue.RegisterTemplate(Item::kRightTemplateKey, &Item::BuildRightTemplate);
    catalogue.RegisterTemplate(Item::kAlertTemplateKey, &Item::BuildAlertTemplate);
    catalogue.RegisterTemplate(Item::kPartyInviteTemplateKey, &Item::BuildPartyInviteTemplate);
    catalogue.RegisterTemplate(Item::kJoinRequestTemplateKey, &Item::BuildJoinRequestTemplate);
}
