/*
 * Fills a listed group's row and opens that group's inspector on a tap. Setup keeps the group in
 * the component, and the listener reads it from there when pressed, so the inspector gets the
 * group the row is showing.
 */
#include "groups/GroupSearchItem.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/assets/AssetLoader.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/ServiceLocator.h"
#include "framework/extensions/GameExtensionsText.h"
#include "groups/Popup_InspectGroup.h"
#include "party/Popup_PartyInvitation.h"

void GroupSearchItem::Setup(ApiGroup listed, std::function<void()> onButtonClick) {
    group = std::move(listed);
    if (auto* name = nameText.Get()) name->text = GameExtensions::ToFixFarsi(group.name, false, true);
    if (auto* avatar = groupAvatarImage.Get()) {
        if (auto loader = ServiceLocator::TryFind<AssetLoader>()) {
            // The picture is read from the group by the party invitation's helper, so both places
            // agree on it.
            avatar->sprite = loader->GetGroupAvatar(Popup_PartyInvitation::GroupAvatarOf(group));
        }
    }
    if (auto* text = capacity.Get()) text->text = CapacityText(group);
    auto* tap = button.Get();
    // Without a button the row still shows its texts and picture but takes no taps.
    if (!tap) return;
    tap->onClick.RemoveAllListeners();
    auto self = WeakRef(this);
    // The row is captured weakly and checked before its group is read.
    tap->onClick.AddListener([self, action = std::move(onButtonClick)] {
        if (!self) return;
        PlayDialogSound("BUTTON");
        // The row goes with the dialogs it stands in, so the group is copied out first.
        ApiGroup shown = self->group;
        auto* coordinator = ClientCoordinator::Instance();
        if (!coordinator) return;
        // Closing must come before opening, or the new inspector would be closed with the other
        // dialogs.
        coordinator->CloseAllPopup();
        if (auto* inspector = coordinator->OpenPopup<Popup_InspectGroup>()) inspector->Setup(std::move(shown));
        if (action) action();
    });
}

// Destroys the whole object, not just its contents, so the row cannot be set up again afterwards.
void GroupSearchItem::Clear() { GetGameObject().Destroy(); }

std::string GroupSearchItem::CapacityText(const ApiGroup& listed) {
    return std::to_string(listed.maxCount) + "/" + std::to_string(listed.edgeCount);
}
