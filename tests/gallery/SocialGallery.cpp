// The friends and profiles folder's dialogs.
#include "server/Panel_Authenticate.h"
#include "social/PlayerProfileDialog.h"
#include "tests/gallery/Gallery.h"

PEMTAR_GALLERY_CASE(Popup_InspectProfile_Placeholder) {
    driver.OpenScreen<Panel_Authenticate>();
    driver.OpenDialog<Popup_InspectProfile>().Setup("player-2");
}
