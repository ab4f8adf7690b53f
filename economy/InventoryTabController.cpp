/*
 * Carries a sub-tab choice through to a refilled grid. Enabling the controller hooks the tab bar
 * and then runs the subclass's SetupInventoryPage; both routes end in StartSwitch, which launches
 * the onTabSwitch coroutine without waiting. That coroutine raises the overlay, maps the index to
 * a kind, awaits the grid's fill and lowers the overlay, while the subclasses supply the kinds,
 * the log line and the hold time.
 */
#include "economy/InventoryTabController.h"

#include <exception>
#include <stdexcept>

#include "economy/InventorySectionUI.h"
#include "framework/core/GlobalLogger.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/widgets/TabManager.h"

InventoryItemType InventoryTabController::KindAt(int index) const {
    const auto& kinds = Kinds();
    if (index < 0 || static_cast<size_t>(index) >= kinds.size()) return InventoryItemType::None;
    return kinds[static_cast<size_t>(index)];
}

void InventoryTabController::OnEnabled() {
    if (auto* bar = tabManager.Get()) {
        auto self = WeakRef(this);
        // The bar keeps this listener between switches, so it holds the controller weakly;
        // OnDisabled takes it off again.
        bar->OnTabSwitched = [self](int previous, int current) {
            if (auto* controller = self.Get()) controller->OnTabSwitch(previous, current);
        };
    }
    SetupInventoryPage();
}

void InventoryTabController::OnDisabled() {
    if (auto* bar = tabManager.Get()) bar->OnTabSwitched = nullptr;
}

void InventoryTabController::OnTabSwitch(int previous, int current) { StartSwitch(previous, current); }

void InventoryTabController::StartSwitch(int previous, int current) {
    StartTask([this, previous, current] { return onTabSwitch(previous, current); }).Forget();
}

void InventoryTabController::ShowOverlay(bool shown) {
    if (auto* overlay = loadingAnimation.Get()) overlay->SetShown(shown);
}

Task<void> InventoryTabController::onTabSwitch(int previous, int current) {
    auto self = WeakRef(this);
    ShowOverlay(true);
    auto* grid = inventorySectionUI.Get();
    // A previous index of -1 means no sub-tab came before, so there is nothing to clear.
    if (previous >= 0 && grid) grid->ClearInventorySection();
    const InventoryItemType kind = KindAt(current);
    if (const std::string line = SwitchLogLine(kind); !line.empty()) GlobalLogger::Log(line);
    std::exception_ptr failure;
    try {
        // Thrown inside the try so that a bad index also lowers the overlay before the error goes
        // on: index 4 in a list of four kinds gives None and lands here.
        if (kind == InventoryItemType::None) throw std::invalid_argument(kNoneError);
        if (OwnKind(kind) && grid) co_await grid->SetupInventorySection(kind, false);
    } catch (...) {
        failure = std::current_exception();
    }
    if (!self) co_return;
    if (failure) {
        ShowOverlay(false);
        std::rethrow_exception(failure);
    }
    if (OverlayHoldSeconds() > 0) {
        co_await Delay(OverlayHoldSeconds());
        // Tested again because the controller can also go during the hold.
        if (!self) co_return;
    }
    ShowOverlay(false);
}

void InventoryTabController::InnerTabSwitch(int index) {
    ShowOverlay(true);
    if (auto* bar = tabManager.Get()) bar->SwitchTabs(index);
    ShowOverlay(false);
}

void InventoryTabController::ClearInventoryPage() {
    if (auto* grid = inventorySectionUI.Get()) grid->ClearInventorySection();
}

void ProfileInventoryController::SetupInventoryPage() {
    ClearInventoryPage();
    // The first showing runs (-1, 0) and fills the first kind. After a switch from 0 to 2, the
    // next showing replays (0, 2) and returns to the third.
    if (previousIndex != currentIndex) StartSwitch(previousIndex, currentIndex);
}

void ProfileInventoryController::OnTabSwitch(int previous, int current) {
    previousIndex = previous;
    currentIndex = current;
    StartSwitch(previous, current);
}

bool ProfileInventoryController::OwnKind(InventoryItemType kind) const {
    // Must agree with profileInventoryItemTypes: a listed kind outside this range would be
    // switched to without a fill.
    return kind >= InventoryItemType::Avatar && kind <= InventoryItemType::Logo;
}

std::string ProfileInventoryController::SwitchLogLine(InventoryItemType kind) const {
    return "ProfileInventoryController OnTabSwitch = " + MemberName(kind);
}

void CosmeticInventoryController::SetupInventoryPage() {
    ClearInventoryPage();
    // Nothing is remembered here, so each showing starts at the first sub-tab.
    StartSwitch(-1, 0);
}

bool CosmeticInventoryController::OwnKind(InventoryItemType kind) const {
    return kind >= InventoryItemType::Badge && kind <= InventoryItemType::Chat;
}
