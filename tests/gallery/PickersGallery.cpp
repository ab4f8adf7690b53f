// The sticker and quick-chat pickers of a match, with owned, priced and free entries.
#include "framework/dialogs/Popup_MicrophonePermission.h"
#include "match/Popup_ChooseChat.h"
#include "match/Popup_ChooseSticker.h"
#include "tests/gallery/Gallery.h"
#include "tests/match/result/PickerFixture.h"

// The catalogue is filled and the game panel marked as up before the dialog opens, so its setup
// finds both. The callbacks do nothing, so a choice leads nowhere.
PEMTAR_GALLERY_CASE(Popup_ChooseChat) {
    FillPickerCatalogue(driver);
    driver.Coordinator().IsPanelGameUp = true;
    driver.OpenDialog<Popup_ChooseChat>().SetupOnlineGame([](const std::string&) {}, [] {});
}

PEMTAR_GALLERY_CASE(Popup_ChooseSticker) {
    FillPickerCatalogue(driver);
    driver.Coordinator().IsPanelGameUp = true;
    driver.OpenDialog<Popup_ChooseSticker>().SetupOnlineGame([](const std::string&) {}, [] {});
}

// Needs no picker catalogue or game flag; the answer is dropped.
PEMTAR_GALLERY_CASE(Popup_MicrophonePermission) {
    driver.OpenDialog<Popup_MicrophonePermission>().Setup([](PermissionAnswer) {});
}
