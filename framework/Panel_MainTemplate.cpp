/*
 * Builds the main screen's nodes and ties them to its component. The component is added before the
 * buttons, so each button can be wired to a handler and stored in a field as it is made. Those
 * three button fields are the ones OnCreated checks in debug builds.
 */
#include "engine/GameObject.h"
#include "framework/Panel_Main.h"
#include "framework/TemplateBuilders.h"
#include "framework/ui/GameButton.h"

// The home tab's game selection over the game's background: the name, the online and offline
// game buttons, and the settings button in the top corner.
void Panel_Main::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& screen = root.AddComponent<Panel_Main>();
    Ui ui(root);
    ui.Child("Background").Stretch().Picture("UI/Background_Main", false);
    // The listeners hold this weak reference, so a tap that arrives after the screen is gone does
    // nothing.
    auto self = WeakRef(&screen);

    auto& settings = GameButton::BuildIcon(ui, "SettingButton", "UI/Icon_Settings", 124);
    Ui(settings.GetGameObject()).Anchor(Ui::kTopRight).Offset(-96, -96);
    settings.button->onClick.AddPersistentListener([self] { if (self) self->OnSettingButton(); });
    screen.settingButton = WeakRef(&settings);

    Ui home = ui.Child("SelectGame").Anchor(Ui::kCenter).Size(900, 1100).Column("l", {}, TextAnchor::UpperCenter);
    home.Child("Logo").Size(360, 360).Picture("UI/Logo");
    home.Child("Title").Size(900, 170).Label("پِمتار", "Display", TextAnchor::MiddleCenter);
    // An empty spacer. The column's heights add up to 360 + 170 + 60 + 170 + 170 = 930, which
    // leaves 170 of the 1100 for its four gaps.
    home.Child("Space").Size(900, 60);
    auto& online = GameButton::Build(home, "OnlineButton", ButtonKind::Primary, "بازی آنلاین", {640, 170});
    online.button->onClick.AddPersistentListener([self] { if (self) self->OnOnlineButton(); });
    screen.onlineBtn = WeakRef(&online);
    auto& offline = GameButton::Build(home, "OfflineButton", ButtonKind::Secondary, "بازی آفلاین", {640, 170});
    offline.button->onClick.AddPersistentListener([self] { if (self) self->OnOfflineButton(); });
    screen.offlineBtn = WeakRef(&offline);
}
