#include "board/BoardTemplates.h"
#include "board/Panel_OfflineGame.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"

// The screen is drawn over the board, which lies in the world under the game holder: it has no
// background of its own, only the player bar's seats around the board and the settings button.
void Panel_OfflineGame::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& screen = root.AddComponent<Panel_OfflineGame>();
    screen.boardTemplate = BoardTemplateKeys::Board;
    Ui ui(root);
    // The seats in the four corners; the settings button between the top two.
    if (auto* catalogue = AssetCatalogue::Current()) {
        if (auto* bar = catalogue->Instantiate(AvatarContoller::kTemplateKey, &root)) {
            screen.avatarContoller = WeakRef(bar->GetComponent<AvatarContoller>());
        }
    }
    auto& settings = GameButton::BuildIcon(ui, "SettingButton", "UI/Icon_Settings", 124);
    Ui(settings.GetGameObject()).Anchor(Ui::kTop).Offset(0, -96);
    settings.button->onClick.AddPersistentListener([self = WeakRef(&screen)] {
        if (self) self->OnSettingButtonClicked();
    });
    screen.settingButton = WeakRef(&settings.GetGameObject());
}
