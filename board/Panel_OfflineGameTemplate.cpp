#include "board/BoardTemplates.h"
#include "board/Panel_OfflineGame.h"
#include "engine/GameObject.h"
#include "framework/TemplateBuilders.h"
#include "framework/ui/GameButton.h"

// The screen is drawn over the board, which lies in the world under the game holder: it has no
// background of its own, only the settings button in the top corner (and the seats around).
void Panel_OfflineGame::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& screen = root.AddComponent<Panel_OfflineGame>();
    screen.boardTemplate = BoardTemplateKeys::Board;
    Ui ui(root);
    auto& settings = GameButton::BuildIcon(ui, "SettingButton", "UI/Icon_Settings", 124);
    Ui(settings.GetGameObject()).Anchor(Ui::kTopRight).Offset(-96, -96);
    settings.button->onClick.AddPersistentListener([self = WeakRef(&screen)] {
        if (self) self->OnSettingButtonClicked();
    });
    screen.settingButton = WeakRef(&settings.GetGameObject());
}
