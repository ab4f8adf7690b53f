#pragma once
// The main screen's inventory tab: an inner tab bar (0 the profile kinds, 1 the cosmetic kinds),
// each inner tab with its sub-tab bar and grid, and the way to open the sub-tab of a kind.
#include <functional>

#include "economy/InventoryItemType.h"
#include "engine/Component.h"
#include "engine/WeakRef.h"

class AnimationInventoryPage;
class LoadingAnimation;
class TabManager;

class InventoryPage final : public Component {
public:
    static constexpr const char* kTemplateKey = "InventoryPage";
    static constexpr double kTopSectionDelaySeconds = 0.2;
    static constexpr int kProfileTab = 0, kCosmeticTab = 1;

    // Editor-set.
    WeakRef<LoadingAnimation> loadingAnimation;
    WeakRef<TabManager> innerTabManager;
    WeakRef<TabManager> profileTabManager;
    WeakRef<TabManager> cosmeticTabManager;
    WeakRef<AnimationInventoryPage> animationInventoryPage;
    // The main screen's top section slides aside: set by the screen that holds the tab.
    std::function<void()> topSectionAnimation;

    // The inner tab and sub-tab of a kind; None changes no tab.
    void SwitchTabs(InventoryItemType kind);

    // The inner tab and sub-tab of a kind; (-1, -1) for None.
    struct Place {
        int innerTab = -1;
        int subTab = -1;
    };
    [[nodiscard]] static Place PlaceOf(InventoryItemType kind);

    static void BuildTemplate(GameObject& root);

protected:
    void OnEnabled() override;
};
