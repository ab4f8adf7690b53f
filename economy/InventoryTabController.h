#pragma once
// What the inventory's two inner tabs share: a sub-tab bar whose switches refill one inventory
// grid with the kind of the chosen sub-tab, under a loading overlay. The profile tab
// (ProfileInventoryController) and the cosmetic tab (CosmeticInventoryController) differ in
// what they fill when shown, what they remember and how long the overlay stays.
#include <string>
#include <vector>

#include "economy/InventoryItemType.h"
#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"

class InventorySectionUI;
class LoadingAnimation;
class TabManager;

class InventoryTabController : public Component {
public:
    static constexpr const char* kNoneError = "InventoryItemType is None so Invalid!";

    // Editor-set.
    WeakRef<LoadingAnimation> loadingAnimation;
    WeakRef<TabManager> tabManager;
    WeakRef<InventorySectionUI> inventorySectionUI;

    // Runs each time the controller is shown.
    virtual void SetupInventoryPage() = 0;
    // The sub-tab bar's listener; starts the switch without waiting for it.
    virtual void OnTabSwitch(int previous, int current);
    // The switch itself: the grid refilled with the kind at `current`. A failed fill hides the
    // overlay and leaves the grid with what it made.
    [[nodiscard]] Task<void> onTabSwitch(int previous, int current);
    // Bound to the sub-tab buttons.
    void InnerTabSwitch(int index);
    void ClearInventoryPage();

    // The kind of a sub-tab; None outside the list.
    [[nodiscard]] InventoryItemType KindAt(int index) const;
    // The kinds this tab fills, by sub-tab.
    [[nodiscard]] virtual const std::vector<InventoryItemType>& Kinds() const = 0;

protected:
    void OnEnabled() override;
    void OnDisabled() override;
    void StartSwitch(int previous, int current);

    // Whether a kind belongs to this tab.
    [[nodiscard]] virtual bool OwnKind(InventoryItemType kind) const = 0;
    // A log line per switch, or "" for none.
    [[nodiscard]] virtual std::string SwitchLogLine(InventoryItemType kind) const = 0;
    // How long the overlay stays after the fill.
    [[nodiscard]] virtual double OverlayHoldSeconds() const = 0;

private:
    void ShowOverlay(bool shown);
};

class ProfileInventoryController final : public InventoryTabController {
public:
    std::vector<InventoryItemType> profileInventoryItemTypes{InventoryItemType::Avatar, InventoryItemType::Frame,
                                                             InventoryItemType::Banner, InventoryItemType::Logo};
    int previousIndex = -1;
    int currentIndex = 0;

    void SetupInventoryPage() override;
    void OnTabSwitch(int previous, int current) override;
    [[nodiscard]] const std::vector<InventoryItemType>& Kinds() const override { return profileInventoryItemTypes; }

protected:
    [[nodiscard]] bool OwnKind(InventoryItemType kind) const override;
    [[nodiscard]] std::string SwitchLogLine(InventoryItemType kind) const override;
    [[nodiscard]] double OverlayHoldSeconds() const override { return 0; }
};

class CosmeticInventoryController final : public InventoryTabController {
public:
    static constexpr double kOverlayHoldSeconds = 0.5;

    std::vector<InventoryItemType> cosmteicInventoryItemTypes{InventoryItemType::Badge, InventoryItemType::Line,
                                                              InventoryItemType::Board, InventoryItemType::Sticker,
                                                              InventoryItemType::Chat};

    void SetupInventoryPage() override;
    [[nodiscard]] const std::vector<InventoryItemType>& Kinds() const override { return cosmteicInventoryItemTypes; }

protected:
    [[nodiscard]] bool OwnKind(InventoryItemType kind) const override;
    [[nodiscard]] std::string SwitchLogLine(InventoryItemType) const override { return ""; }
    [[nodiscard]] double OverlayHoldSeconds() const override { return kOverlayHoldSeconds; }
};
