// The main screen's tabs, the arena section and the back rules.
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "framework/AnimationFriendPage.h"
#include "framework/AnimationTopSection.h"
#include "framework/ClientCoordinator.h"
#include "framework/DialogSound.h"
#include "framework/MainScreenServices.h"
#include "framework/PageLeaveAnimation.h"
#include "framework/Panel_Main.h"
#include "framework/Popup_ConnectionFailed.h"
#include "framework/TabManager.h"

namespace {

void Show(const WeakRef<GameObject>& node, bool shown) {
    if (auto* object = node.Get()) object->SetActive(shown);
}

}  // namespace

int Panel_Main::CurrentTab() const {
    auto* bar = tabManager.Get();
    // Without a tab bar the screen counts as being on home, so escape then looks only at the arena
    // section.
    return bar ? bar->CurrentIndex() : kHomeTab;
}

bool Panel_Main::ArenaSectionOpen() const {
    auto* arena = arenaSectionGO.Get();
    // Asks for the whole hierarchy: a section that is itself active under an inactive parent
    // counts as closed.
    return arena && arena->ActiveInHierarchy();
}

// The tab buttons' operation: online every tab works, offline only home does, and before the
// client state is known a tap does nothing.
void Panel_Main::SwitchTabs(int index) {
    auto* coordinator = ClientCoordinator::Instance();
    // No coordinator is treated like an unknown state and ends in the default case, where the tap
    // is ignored.
    const auto state = coordinator ? coordinator->clientState : PemtarClientState::None;
    auto* bar = tabManager.Get();
    switch (state) {
        case PemtarClientState::Online:
            if (bar) bar->SwitchTabs(index);
            break;
        case PemtarClientState::Offline:
            if (index == kHomeTab) {
                if (bar) bar->SwitchTabs(index);
            } else {
                OpenNoInternet();
            }
            break;
        default: break;
    }
}

void Panel_Main::InventorySwitchTabs(InventoryItemType type) {
    if (auto* bar = tabManager.Get()) bar->SwitchTabs(kInventoryTab);
    if (const auto& open = MainScreenServices::Shared().inventoryPageSwitchTabs) open(type);
}

void Panel_Main::OpenShopButtonClick_WithoutBack() {
    PlayDialogSound("BUTTON");
    Show(tabButtonsGO, true);
    Show(selectGameGO, true);
    Show(arenaSectionGO, false);
    if (auto* bar = tabManager.Get()) bar->SwitchTabs(kShopTab);
}

void Panel_Main::OpenGroupPageButtonClick_WithoutBack() {
    // Leaves the arena section first, as BackButtonClick does, so the tab bar and game selection
    // are back before the group tab is chosen.
    Show(tabButtonsGO, true);
    Show(selectGameGO, true);
    Show(arenaSectionGO, false);
    if (auto* bar = tabManager.Get()) bar->SwitchTabs(kGroupTab);
    if (const auto& setup = MainScreenServices::Shared().groupPageSetup) setup(true);
}

void Panel_Main::BackButtonClick() {
    PlayDialogSound("BUTTON");
    Show(tabButtonsGO, true);
    Show(selectGameGO, true);
    Show(arenaSectionGO, false);
}

// Never the base screen's escape: the main screen is the bottom of the navigation.
void Panel_Main::OnEscapeButton() {
    auto self = WeakRef(this);
    // Goes back one level at a time: on home an open arena section closes and a closed one means
    // nothing is left to do; from any other tab the way leads home.
    if (CurrentTab() == kHomeTab) {
        if (!ArenaSectionOpen()) return;
        // The choice is made at the press and carried out half a second later. The weak reference
        // is tested then, as the screen may be gone by that time.
        Tween::DelayedCall(this, kEscapeDelaySeconds, [self] {
            if (self) self->BackButtonClick();
        });
        return;
    }
    Tween::DelayedCall(this, kEscapeDelaySeconds, [self] {
        if (!self) return;
        // Talks to the bar directly, past the client-state test in SwitchTabs, so the way home
        // works in every state.
        if (auto* bar = self->tabManager.Get()) bar->SwitchTabs(kHomeTab);
    });
}

void Panel_Main::BackButton() {
    PlayDialogSound("BUTTON");
    // Only schedules its change, so the animations started below run while the old page is still
    // up.
    OnEscapeButton();
    if (auto* animation = animationTopSection.Get()) animation->TopSectionPanelMain();
    // The group, inventory and shop pages' leave tweens come with those pages.
    if (auto* animation = animationFriendPage.Get()) animation->GoAnimation();
    if (auto* section = arenaSectionGO.Get()) {
        for (auto* animation : section->GetComponentsInChildren<PageLeaveAnimation>(true)) animation->GoAnimation();
    }
}
