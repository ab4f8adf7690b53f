/*
 * Ties the template keys of the groups screens, list items and chat messages to the static
 * functions that build them. Each class owns both its key and its builder, so this is the one list
 * that joins them to the catalogue. The single function keeps no state of its own and only passes
 * keys and function addresses on.
 */
#include "groups/GroupsTemplates.h"

#include "engine/assets/AssetCatalogue.h"
#include "groups/GroupAvatarItem.h"
#include "groups/GroupChatMessageItemPresenter.h"
#include "groups/GroupChatPresenter.h"
#include "groups/GroupChatSection.h"
#include "groups/GroupLocationItem.h"
#include "groups/GroupMemberItemPresenter.h"
#include "groups/GroupSearchItem.h"
#include "groups/PlayerHasNoGroupSection.h"
#include "groups/Popup_ChangeGroupName.h"
#include "groups/Popup_ChooseGroupAvatar.h"
#include "groups/Popup_ChooseGroupLocation.h"
#include "groups/Popup_CreateGroup.h"
#include "groups/Popup_EditGroup.h"
#include "groups/Popup_InspectGroup.h"
#include "groups/Popup_LeaveGroup.h"
#include "groups/Popup_SearchGroup.h"

void RegisterGroupsTemplates(AssetCatalogue& catalogue) {
    // Each call names the same class twice, once for the key and once for the builder. Keep the
    // two in step when copying a line, since a mismatch would register one class's layout under
    // another's key.
    catalogue.RegisterTemplate(Popup_SearchGroup::kTemplateKey, &Popup_SearchGroup::BuildTemplate);
    catalogue.RegisterTemplate(GroupSearchItem::kTemplateKey, &GroupSearchItem::BuildTemplate);
    catalogue.RegisterTemplate(PlayerHasNoGroupSection::kTemplateKey, &PlayerHasNoGroupSection::BuildTemplate);
    catalogue.RegisterTemplate(GroupChatPresenter::kTemplateKey, &GroupChatPresenter::BuildTemplate);
    catalogue.RegisterTemplate(GroupChatSection::kTemplateKey, &GroupChatSection::BuildTemplate);
    catalogue.RegisterTemplate(Popup_InspectGroup::kTemplateKey, &Popup_InspectGroup::BuildTemplate);
    catalogue.RegisterTemplate(GroupMemberItemPresenter::kTemplateKey, &GroupMemberItemPresenter::BuildTemplate);
    catalogue.RegisterTemplate(Popup_CreateGroup::kTemplateKey, &Popup_CreateGroup::BuildTemplate);
    catalogue.RegisterTemplate(Popup_EditGroup::kTemplateKey, &Popup_EditGroup::BuildTemplate);
    catalogue.RegisterTemplate(Popup_ChooseGroupAvatar::kTemplateKey, &Popup_ChooseGroupAvatar::BuildTemplate);
    // List items have keys of their own, apart from the dialog that goes with them, so a new item
    // class needs its own line here.
    catalogue.RegisterTemplate(GroupAvatarItem::kTemplateKey, &GroupAvatarItem::BuildTemplate);
    catalogue.RegisterTemplate(Popup_ChooseGroupLocation::kTemplateKey, &Popup_ChooseGroupLocation::BuildTemplate);
    catalogue.RegisterTemplate(GroupLocationItem::kTemplateKey, &GroupLocationItem::BuildTemplate);
    catalogue.RegisterTemplate(Popup_ChangeGroupName::kTemplateKey, &Popup_ChangeGroupName::BuildTemplate);
    catalogue.RegisterTemplate(Popup_LeaveGroup::kTemplateKey, &Popup_LeaveGroup::BuildTemplate);
    using Item = GroupChatMessageItemPresenter;
    // One presenter class serves five layouts, so it has five keys in place of a single
    // kTemplateKey. A new kind of chat message needs both a key and a builder there, and a line
    // here.
    catalogue.RegisterTemplate(Item::kLeftTemplateKey, &Item::BuildLeftTemplate);
    catalogue.RegisterTemplate(Item::kRightTemplateKey, &Item::BuildRightTemplate);
    catalogue.RegisterTemplate(Item::kAlertTemplateKey, &Item::BuildAlertTemplate);
    catalogue.RegisterTemplate(Item::kPartyInviteTemplateKey, &Item::BuildPartyInviteTemplate);
    catalogue.RegisterTemplate(Item::kJoinRequestTemplateKey, &Item::BuildJoinRequestTemplate);
}
