// The party lobby's dialogs.
#include "engine/assets/AssetCatalogue.h"
#include "framework/ui/Ui.h"
#include "party/ArenaSectionController.h"
#include "party/HorizontalPageScroller.h"
#include "party/Popup_ArenaTutorial.h"
#include "party/Popup_KickPartyPlayer.h"
#include "party/Popup_PartyExit.h"
#include "party/Popup_PartyInvitation.h"
#include "server/NakamaManager.h"
#include "tests/match/MatchTestWorld.h"
#include "tests/party/PartyInviteFriends.h"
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

// The leader's invitation dialog with a friend in each presence, one of them already invited.
PEMTAR_GALLERY_CASE(Popup_PartyInvitation) {
    driver.RegisterAssetServices();
    driver.OpenScreen<Panel_Authenticate>();
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) {
        nakama = std::make_shared<NakamaManager>();
        ServiceLocator::Register(nakama);
    }
    nakama->selfNakamaUserData = std::make_shared<NakamaUserData>("me", "me", "me", "Avatar_1", 5);
    RegisterPartyInviteFriends(*nakama);
    nakama->sentPartyInviteDictionary["online-match"] = PartyInvitationPayload();
    MatchmakerData data(DefaultArenaMap().at("4_8_2"));
    data.partyID = "party-1";
    driver.OpenDialog<Popup_PartyInvitation>().Setup(data, [] {});
}

// The main screen's arena section: the team arena open, the two free-for-all arenas locked.
PEMTAR_GALLERY_CASE(ArenaSection) {
    driver.RegisterAssetServices();
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) {
        nakama = std::make_shared<NakamaManager>();
        ServiceLocator::Register(nakama);
    }
    nakama->selfNakamaUserData = std::make_shared<NakamaUserData>("me", "me", "me", "Avatar_1", 5);
    nakama->arenaItemDictionary = DefaultArenaMap();
    auto& stage = driver.Stage();
    Ui(stage).Child("Background").Stretch().Picture("UI/Background_Main", false);
    driver.Catalogue().Instantiate(ArenaSectionController::kTemplateKey, &stage);
}

// The arena tutorial on its first page, opened from an arena card.
PEMTAR_GALLERY_CASE(Popup_ArenaTutorial) {
    driver.RegisterAssetServices();
    driver.OpenScreen<Panel_Authenticate>();
    driver.OpenDialog<Popup_ArenaTutorial>().Setup(nullptr);
}

// The arena tutorial on its last page, where the next button becomes the way out.
PEMTAR_GALLERY_CASE(Popup_ArenaTutorial_LastPage) {
    driver.RegisterAssetServices();
    driver.OpenScreen<Panel_Authenticate>();
    auto& tutorial = driver.OpenDialog<Popup_ArenaTutorial>();
    tutorial.Setup(nullptr);
    tutorial.scroll->SelectPage(tutorial.scroll->pageCount - 1);
}
