#include "groups/Popup_SearchGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/widgets/TemplateBuilders.h"

void Popup_SearchGroup::OnCreated() { Popup::OnCreated(); }

void Popup_SearchGroup::Setup() {
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_SearchGroup::GetRandomGroups() {}
void Popup_SearchGroup::Search(std::string) {}
void Popup_SearchGroup::ClearLastSearchItems() { groupSearchItems.clear(); }
void Popup_SearchGroup::OnInputValueChanged(const std::string&) {}
void Popup_SearchGroup::OnSearchButton() {}
Task<void> Popup_SearchGroup::List(bool, std::string) { co_return; }
void Popup_SearchGroup::ShowLoading(bool) {}

void Popup_SearchGroup::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    Popup::Close();
}

void Popup_SearchGroup::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_SearchGroup>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 640});
    dialog.SetTitle("جستجوی اتحاد");
    (void)card;
}
