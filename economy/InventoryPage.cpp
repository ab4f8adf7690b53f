/*
 * Opens the inventory tab with its entrance animations and brings up the sub-tab of a given
 * cosmetic kind. SwitchTabs gets its two indices from PlaceOf, and parts that are not set are
 * skipped.
 */
#include "economy/InventoryPage.h"

#include "economy/AnimationInventoryPage.h"
#include "engine/Tween.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TabManager.h"

// Sub-tabs must follow the enum's order. Board is 6 and Badge is 4, so Board gives {1, 2}; Banner
// gives {0, 2}.
InventoryPage::Place InventoryPage::PlaceOf(InventoryItemType kind) {
    const int value = static_cast<int>(kind);
    if (kind >= InventoryItemType::Avatar && kind <= InventoryItemType::Logo) return {kProfileTab, value};
    if (kind >= InventoryItemType::Badge && kind <= InventoryItemType::Chat) {
        return {kCosmeticTab, value - static_cast<int>(InventoryItemType::Badge)};
    }
    return {};
}

void InventoryPage::OnEnabled() {
    auto self = WeakRef(this);
    // The weak reference covers a page destroyed during the delay.
    Tween::DelayedCall(this, kTopSectionDelaySeconds, [self] {
        if (auto* page = self.Get(); page && page->topSectionAnimation) page->topSectionAnimation();
    });
    if (auto* animation = animationInventoryPage.Get()) animation->ButtonItems();
}

void InventoryPage::SwitchTabs(InventoryItemType kind) {
    auto* overlay = loadingAnimation.Get();
    if (overlay) overlay->EnableLoadingAnimation();
    if (auto* animation = animationInventoryPage.Get()) animation->ButtonItems();
    const Place place = PlaceOf(kind);
    if (place.innerTab >= 0) {
        // The inner tab is switched before the sub-tab bar it holds.
        if (auto* inner = innerTabManager.Get()) inner->SwitchTabs(place.innerTab);
        auto* bar = (place.innerTab == kProfileTab ? profileTabManager : cosmeticTabManager).Get();
        if (bar) bar->SwitchTabs(place.subTab);
    }
    if (overlay) overlay->DisableLoadingAnimation();
}
