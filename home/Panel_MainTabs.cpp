// The main screen's tabs, the arena section and the back rules.
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "economy/InventoryPage.h"
#include "home/AnimationFriendPage.h"
#include "home/AnimationGroupPage.h"
#include "home/AnimationTopSection.h"
#include "home/GroupPage.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/audio/DialogSound.h"
#include "framework/widgets/PageLeaveAnimation.h"
#include "home/Panel_Main.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/widgets/TabManager.h"

namespace {

// Moves the main screen between its tabs and between the two faces of the home tab, the game
// buttons and the arena section. Taps pass a gate on the client state, while the direct openers
// and the way back drive the tab bar themselves. Leaving is split in two: the animations start at
// once and the actual switch follows after a delay. Missing nodes are skipped throughout, so a
// partly built screen still responds.
void Show(const WeakRef<GameObject>& node, bool shown) {
    if (auto* object = node.Get()) object->SetActive(shown);
}

}  // namespace

GroupPage* Panel_Main::GroupTabPage() const {
    auto* page = groupPage.Get();
    return page ? page->GetComponent<GroupPage>() : nullptr;
}

// Without a bar the answer is home, so escape then looks only at the arena section.
int Panel_Main::CurrentTab() const {
    auto* bar = tabManager.Get();
    return bar ? bar->CurrentIndex() : kHomeTab;
}

bool Panel_Main::ArenaSectionOpen() const {
    auto* arena = arenaSectionGO.Get();
    // Tests the whole parent chain: a section left on under a hidden home page counts as closed.
    return arena && arena->ActiveInHierarchy();
}

// The tab buttons' operation: online every tab works, offline only home does, and before the
// client state is known a tap does nothing.
void Panel_Main::SwitchTabs(int index) {
    auto* coordinator = ClientCoordinator::Instance();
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
    auto* page = inventoryPage.Get();
    // The page component sits on a child made from the catalogue, hence the search below the node;
    // without it only the tab changes.
    if (auto* inventory = page ? page->GetComponentInChildren<InventoryPage>(true) : nullptr) inventory->SwitchTabs(type);
}

void Panel_Main::OpenShopButtonClick_WithoutBack() {
    PlayDialogSound("BUTTON");
    // Puts the home tab back to its game buttons first, so a later return there does not land in
    // the arena section.
    Show(tabButtonsGO, true);
    Show(selectGameGO, true);
    Show(arenaSectionGO, false);
    if (auto* bar = tabManager.Get()) bar->SwitchTabs(kShopTab);
}

void Panel_Main::OpenGroupPageButtonClick_WithoutBack() {
    Show(tabButtonsGO, true);
    Show(selectGameGO, true);
    Show(arenaSectionGO, false);
    if (auto* bar = tabManager.Get()) bar->SwitchTabs(kGroupTab);
    // Runs after the switch, once the bar has been told to show the group tab.
    if (auto* page = GroupTabPage()) page->Setup(true);
}

void Panel_Main::LandOn(MainScreenTab tab) {
    switch (tab) {
        case MainScreenTab::Shop: OpenShopButtonClick_WithoutBack(); break;
        case MainScreenTab::Group: OpenGroupPageButtonClick_WithoutBack(); break;
        // The cast relies on the enum's values matching the tab constants.
        default: SwitchTabs(static_cast<int>(tab)); break;
    }
}

void Panel_Main::BackButtonClick() {
    PlayDialogSound("BUTTON");
    Show(tabButtonsGO, true);
    Show(selectGameGO, true);
    Show(arenaSectionGO, false);
}

// Never the base screen's escape: the main screen is the bottom of the navigation.
void Panel_Main::OnEscapeButton() {
    // The delayed calls run half a second later, when the screen may be gone, so they hold a weak
    // reference and test it.
    auto self = WeakRef(this);
    if (CurrentTab() == kHomeTab) {
        if (!ArenaSectionOpen()) return;
        Tween::DelayedCall(this, kEscapeDelaySeconds, [self] {
            if (self) self->BackButtonClick();
        });
        return;
    }
    Tween::DelayedCall(this, kEscapeDelaySeconds, [self] {
        if (!self) return;
        // Goes to the bar directly, so the way home works in any client state.
        if (auto* bar = self->tabManager.Get()) bar->SwitchTabs(kHomeTab);
    });
}

void Panel_Main::BackButton() {
    PlayDialogSound("BUTTON");
    // Comes before the animations but only schedules the change, which leaves them
    // kEscapeDelaySeconds to play while the old page is still showing. On home with the arena
    // closed nothing is scheduled, yet the animations below still run.
    OnEscapeButton();
    // Every page's leave, whichever page is showing: the top bar's return, then the group, the
    // inventory, the shop, the friends and the arena section.
    if (auto* animation = animationTopSection.Get()) animation->TopSectionPanelMain();
    if (auto* page = GroupTabPage(); auto* animation = page ? page->animationGroupPage.Get() : nullptr) {
        animation->GoAnimation();
    }
    const auto leave = [](const WeakRef<GameObject>& node) {
        if (auto* section = node.Get()) {
            for (auto* animation : section->GetComponentsInChildren<PageLeaveAnimation>(true)) animation->GoAnimation();
        }
    };
    leave(inventoryPage);
    leave(shopPage);
    if (auto* animation = animationFriendPage.Get()) animation->GoAnimation();
    leave(arenaSectionGO);
}
