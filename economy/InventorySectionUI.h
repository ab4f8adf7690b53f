#pragma once
// A scrolling grid of cosmetic cards for one kind at a time: it plans the cards (InventoryCardPlan),
// lays itself out for the kind, creates the cards one step apart with a pop-in, and fills itself
// again after a purchase or an equip. The inventory tab shows owned and unowned cosmetics in it;
// the cosmetic editor owned ones only.
//
// Fills can overlap on one grid: a newer fill stops the older one at its next step, and a fill
// of another kind than the grid's cards clears them first, so the grid ends with the cards of
// the last fill only.
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "economy/InventoryItemType.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/Vector2.h"
#include "engine/WeakRef.h"
#include "engine/ui/LayoutGroup.h"

class CosmeticItemPresenter;
class NakamaManager;
class ScrollRect;

// The values of a grid layout that a layout template carries.
struct InventoryGridLayout {
    Vector2 cellSize{300, 400};
    Vector2 spacing{25, 25};
    GridLayoutGroup::Corner startCorner = GridLayoutGroup::Corner::UpperRight;
    GridLayoutGroup::StartAxis startAxis = GridLayoutGroup::StartAxis::Horizontal;
    GridLayoutGroup::Constraint constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    int constraintCount = 3;
    TextAnchor childAlignment = TextAnchor::UpperCenter;
    RectOffset padding;
};

class InventorySectionUI final : public Component {
public:
    static constexpr const char* kTemplateKey = "InventorySectionUI";
    static constexpr const char* kCardTemplateKey = "CosmeticItemPresenter";
    static constexpr const char* kBoardCardTemplateKey = "CosmeticItemPresenter_Board";
    static constexpr double kStepSeconds = 0.01;
    static constexpr double kPopInSeconds = 0.5;

    std::shared_ptr<NakamaManager> nakamaManager;
    InventoryItemType inventoryItemType = InventoryItemType::None;

    // Editor-set.
    std::string cardTemplate = kCardTemplateKey;
    std::string boardCardTemplate = kBoardCardTemplateKey;
    WeakRef<GameObject> gridContent;
    WeakRef<GridLayoutGroup> gridLayout;
    InventoryGridLayout threeColumnLayout;
    InventoryGridLayout twoColumnLayout;
    WeakRef<ScrollRect> scrollRect;  // may be absent
    double delayTime = 0.5;
    bool useCustomSpacing = true;

    std::map<std::string, WeakRef<CosmeticItemPresenter>> instantiatedCosmeticItem;
    bool ShowOnlyOwned = false;

    // Fills the grid with the cards of a kind; ends when the last card exists (their titles and
    // pop-ins follow). A failed fill shows what it made before it ends with the error.
    [[nodiscard]] Task<void> SetupInventorySection(InventoryItemType kind, bool onlyOwned);
    [[nodiscard]] Task<void> SpawnItems(InventoryItemType kind, bool onlyOwned);
    // Reloads the player's profile and owned list and fills the grid again; nobody awaits it.
    void RefreshInventory(InventoryItemType kind);
    void ClearInventorySection();
    void ResetGridLayout(InventoryItemType kind);
    void ResetScrollToTop();
    void OpenShopOfPanelMain();
    void OnInventoryUpdate();

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] Task<void> Refresh(InventoryItemType kind);
    void ShowContent(bool shown);

    uint64_t fillGeneration = 0;  // the newest fill's number; an older fill stops at its next step
};
