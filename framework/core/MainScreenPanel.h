#pragma once
// The main screen as the coordinator opens it, by its catalogue key. The screen itself
// (Panel_Main) lives in home/, above every feature, and implements this; the features below
// reach it only through the coordinator (ClientCoordinator::OpenMainScreen, LandMainScreenOn).
#include "economy/InventoryItemType.h"
#include "engine/Task.h"
#include "framework/core/Panel.h"

// The main screen's tabs, by their place in the tab bar.
enum class MainScreenTab { Group = 0, Friends = 1, Home = 2, Inventory = 3, Shop = 4 };

class MainScreenPanel : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_Main";

    // Online, reads the server data and wires the screen; offline (or in the offline state)
    // reads nothing. Owned by the screen.
    [[nodiscard]] virtual Task<void> Setup() = 0;
    [[nodiscard]] virtual Task<void> SetupOffline() = 0;
    // Lands on `tab` as another screen asks for it: the shop and the group tab with the tab bar
    // and the game buttons back in place of the arena section and no gate by the client state;
    // any other tab as a tap on it.
    virtual void LandOn(MainScreenTab tab) = 0;
    // The inventory tab on the sub-tab of a cosmetic kind; not gated by the client state.
    virtual void InventorySwitchTabs(InventoryItemType type) = 0;
    // Checks again whether a friend's newest direct message is unread, for the friends tab's dot.
    virtual void StartFriendTabAlertCheck() {}
    // The top bar's back button: back to the home tab, the pages playing their leave tweens.
    virtual void BackButton() = 0;
};
