#include "groups/Popup_SearchGroup.h"

#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/widgets/TemplateBuilders.h"

void Popup_SearchGroup::Setup() {
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_SearchGroup::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    Popup::Close();
}

void Popup_SearchGroup::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_SearchGroup>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 640});
    dialog.SetTitle("جستجوی اتحاد");
    auto message = card.Content().Child("Message").Stretch({40, 40, 20, 20});
    message.Label("جستجوی اتحادها به زودی باز می‌شود.", "Body", TextAnchor::MiddleCenter).wrap = true;
}
