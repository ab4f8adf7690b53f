#pragma once
// The main screen, with its five tabs (0 group, 1 friends, 2 home, 3 inventory, 4 shop). For now
// it shows the home tab's two game buttons and the settings button; its tabs, top bar and the
// rest of its set-up come with the main screen's own work.
//
// Offline (after SetupOffline, or Setup in the offline state) the online button opens the
// no-internet dialog, whose retry runs the login again; the offline button opens the offline
// options in either state.
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/Panel.h"

class GameButton;

class Panel_Main : public Panel {
public:
    static constexpr const char* kTemplateKey = "Panel_Main";

    // Editor-set.
    WeakRef<GameButton> onlineBtn;
    WeakRef<GameButton> offlineBtn;
    WeakRef<GameButton> settingButton;

    // Awaitable set-up; the back navigation awaits it after opening a fresh main screen.
    [[nodiscard]] Task<void> Setup();
    // The set-up for playing offline: reads no server data (the connection-failed dialog's
    // offline choice calls it on a fresh main screen).
    [[nodiscard]] Task<void> SetupOffline();

    // The offline button: the offline options in place of the top dialog.
    void OnOfflineButton();
    // The online button: offline, the no-internet dialog; online, a note that the arenas come soon.
    void OnOnlineButton();
    // The settings dialog over the top dialog, in its main-screen form.
    void OnSettingButton();

    // Shows the shop tab without a way back to the tab before it.
    void OpenShopButtonClick_WithoutBack();

    int setupCount = 0;  // how many times Setup ran, for the navigation's checks
    int selectedTab = 2;  // the home tab until another is chosen
    bool isOffline = false;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    void WireOffline();
};
