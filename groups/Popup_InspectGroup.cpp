#include "groups/Popup_InspectGroup.h"

#include "engine/GameObject.h"

void Popup_InspectGroup::OnCreated() { Popup::OnCreated(); }
void Popup_InspectGroup::Setup(ApiGroup shown) { group = std::move(shown); }
std::shared_ptr<const Sprite> Popup_InspectGroup::GetNumberSpriteBasedOnIndex(int index) const {
    switch (index) {
        case 0: return goldNumberBackgroundSprite;
        case 1: return silverNumberBackgroundSprite;
        case 2: return bronzeNumberBackgroundSprite;
        default: return normalNumberBackgroundSprite;
    }
}
void Popup_InspectGroup::SwitchUiBaseOnGroupMemberStatus(GroupMemberStatus) {}
void Popup_InspectGroup::OpenProfileInspect(const std::string&) {}
void Popup_InspectGroup::OnJoinGroupButton() {}
void Popup_InspectGroup::OnRequestJoinGroupButton() {}
void Popup_InspectGroup::OnLeaveGroupButton() {}
void Popup_InspectGroup::OnSearchGroupButton() {}
void Popup_InspectGroup::OnGroupSettingButton() {}
void Popup_InspectGroup::OnShareGroupInvitationButton() {}
void Popup_InspectGroup::RefetchRefreshGroup() {}
void Popup_InspectGroup::Close() { Popup::Close(); }
std::string Popup_InspectGroup::ShareText(const std::string&, const std::string&) { return {}; }
void Popup_InspectGroup::BuildTemplate(GameObject& root) { root.AddComponent<Popup_InspectGroup>(); }
