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
#include "tests/home/MainScreenWorld.h"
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

namespace {

// The leader's facade with the fixture friends, before the invitation dialog opens.
NakamaManager& InvitingLeader(SceneDriver& driver) {
    driver.RegisterAssetServices();
    driver.OpenScreen<Panel_Authenticate>();
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) {
        nakama = std::make_shared<NakamaManager>();
        ServiceLocator::Register(nakama);
    }
    nakama->selfNakamaUserData = std::make_shared<NakamaUserData>("me", "me", "me", "Avatar_1", 5);
    RegisterPartyInviteFriends(*nakama);
    return *nakama;
}

void OpenInvitation(SceneDriver& driver) {
    MatchmakerData data(DefaultArenaMap().at("4_8_2"));
    data.partyID = "party-1";
    driver.OpenDialog<Popup_PartyInvitation>().Setup(data, [] {});
}

}  // namespace

// The leader's invitation dialog with a friend in each presence, one of them already invited.
PEMTAR_GALLERY_CASE(Popup_PartyInvitation) {
    InvitingLeader(driver).sentPartyInviteDictionary["online-match"] = PartyInvitationPayload();
    OpenInvitation(driver);
}

// The invitation dialog of a leader in a group: its name and picture and the post button.
PEMTAR_GALLERY_CASE(Popup_PartyInvitation_Group) {
    ApiGroup group;
    group.id = "group-1";
    group.name = "شیرهای پایتخت";
    group.avatarUrl = "14";
    InvitingLeader(driver).group = group;
    OpenInvitation(driver);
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
    // In an area the size of the main screen's arena area.
    Ui area = Ui(stage).Child("ArenaArea").Anchor(Ui::kCenter).Size(1000, 1240).Offset(0, -40);
    driver.Catalogue().Instantiate(ArenaSectionController::kTemplateKey, &area.Object());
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

// The main screen with the arena section open: the three arena cards with their rewards and
// fees above the voice switch.
PEMTAR_GALLERY_CASE(MainScreen_ArenaSection_Arenas) {
    static std::unique_ptr<MainScreenWorld> world;
    world.reset();
    world = std::make_unique<MainScreenWorld>(driver);
    world->nakama->arenaItemDictionary = DefaultArenaMap();
    world->Open(PemtarClientState::Online);
    driver.Tap("OnlineButton");
    driver.Step(1.0);
}
