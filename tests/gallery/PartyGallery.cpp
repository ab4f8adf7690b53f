// The party lobby's dialogs.
#include "party/Popup_KickPartyPlayer.h"
#include "party/Popup_PartyExit.h"
#include "server/Panel_Authenticate.h"
#include "tests/gallery/Gallery.h"

PEMTAR_GALLERY_CASE(Popup_PartyExit_Leader) {
    driver.OpenScreen<Panel_Authenticate>();
    driver.OpenDialog<Popup_PartyExit>().Setup(true);
}

PEMTAR_GALLERY_CASE(Popup_PartyExit_Member) {
    driver.OpenScreen<Panel_Authenticate>();
    driver.OpenDialog<Popup_PartyExit>().Setup(false);
}

PEMTAR_GALLERY_CASE(Popup_KickPartyPlayer) {
    driver.OpenScreen<Panel_Authenticate>();
    driver.OpenDialog<Popup_KickPartyPlayer>().Setup([] {});
}
