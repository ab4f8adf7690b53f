// The inbox: its invitations tab with one invitation per arena and one for an arena this build
// does not know, its friend-requests tab, and its empty notice; each with its red marks.
#include "engine/GameObject.h"
#include "framework/widgets/TabManager.h"
#include "home/Panel_Main.h"
#include "party/PartyInviteData.h"
#include "party/PartyInvitationPayload.h"
#include "social/Popup_Notifications.h"
#include "tests/gallery/Gallery.h"
#include "tests/social/ProfileWorld.h"
#include "tests/support/TestServerMatches.h"

namespace {

// Sets up one inbox case: players and invitations go to the test server first, and Open then shows
// the dialog that reads them. The struct dies with the case's body, so the world is shared with
// KeepForTheCase to last until the picture is taken.
struct Inbox {
    explicit Inbox(SceneDriver& driver) : driver(driver), world(std::make_shared<ProfileWorld>(driver)) {
        KeepForTheCase(world);
        // The client is told of the default arenas by name, so an invitation to one of them can be
        // matched. "6_6_0" is meant to stay unmatched.
        for (const auto& arena : TestServerMatches::DefaultArenas()) world->nakama->arenaItemDictionary[arena.name] = arena;
        driver.OpenScreen<Panel_Main>();
    }
    std::string Player(const std::string& name, const std::string& displayName, const std::string& avatar, int level) {
        TestAccount account;
        account.username = name;
        account.displayName = displayName;
        account.avatarUrl = avatar;
        // Level 12 becomes {"level":12}. The returned id is what Invite and SetFriends take as the
        // sender.
        account.metadata = R"({"level":)" + std::to_string(level) + "}";
        return world->server.World().AddAccount(account);
    }
    void Invite(const std::string& sender, const std::string& arena) {
        TestNotification note;
        note.userId = world->me;
        note.code = PartyInvitationPayload::kPartyInvitationCode;
        note.senderId = sender;
        note.subject = "party";
        // The sender inside the invitation carries only an id and level 1. The display name,
        // avatar and real level are on the account that Player added.
        note.content = nlohmann::ordered_json(PartyInviteData(world->me, "party-" + arena, arena, NakamaUserData(sender, "", "", "", 1))).dump();
        note.createTime = std::chrono::system_clock::now();
        world->server.World().AddNotification(note);
    }
    void Open(int tab) {
        auto& inbox = driver.OpenDialog<Popup_Notifications>();
        inbox.Setup();
        auto ref = WeakRef(&inbox);
        // The content object turning active marks the inbox as loaded. The weak reference guards
        // the read in case the dialog closes while frames run.
        world->RunUntil([&] { return ref && ref->contentObject->ActiveSelf(); });
        // Each turn draws a frame and sleeps 2 ms, so at least 80 ms of real time pass for answers
        // that frames alone would not wait for.
        for (int i = 0; i < 40; ++i) {
            driver.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        // The inbox may already stand on the wanted tab, so it switches only when the index
        // differs. The second loop then gives the new tab at least 40 ms to settle.
        if (tab != inbox.tabManager->CurrentIndex()) inbox.tabManager->SwitchTabs(tab);
        for (int i = 0; i < 20; ++i) {
            driver.Frames(1);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    }
    // Declared before the world, so that it is also initialised first and destroyed last.
    SceneDriver& driver;
    std::shared_ptr<ProfileWorld> world;
};

}  // namespace

PEMTAR_GALLERY_CASE(Inbox_Invitations) {
    Inbox inbox(driver);
    inbox.Invite(inbox.Player("p1", "نیما", "cosmetic_avatar_opponent_boy", 12), "2_8_0");
    // The tag in this name shows how a row draws markup that a player has put in a display name.
    inbox.Invite(inbox.Player("p2", "پریا <color=red>", "cosmetic_avatar_default", 4), "4_8_2");
    inbox.Invite(inbox.Player("p3", "آرش", "cosmetic_avatar_opponent_boy", 27), "4_8_0");
    inbox.Invite(inbox.Player("p4", "مهسا", "cosmetic_avatar_default", 8), "6_6_0");
    // One friend request is added as well, so the tab that is not open has something to mark in
    // red.
    inbox.world->server.World().SetFriends(inbox.world->me, inbox.Player("asker", "کیان", "", 3), 2, 1);
    inbox.Open(Popup_Notifications::kInviteTab);
}

PEMTAR_GALLERY_CASE(Inbox_FriendRequests) {
    Inbox inbox(driver);
    const char* names[] = {"سارا", "رضا", "مریم"};
    for (int i = 0; i < 3; ++i) {
        // The three askers get levels 3, 12 and 21 and alternate between the two avatars, the
        // first and last sharing one.
        const std::string id = inbox.Player("asker-" + std::to_string(i), names[i],
                                            i % 2 ? "cosmetic_avatar_default" : "cosmetic_avatar_opponent_boy", 3 + 9 * i);
        inbox.world->server.World().SetFriends(inbox.world->me, id, 2, 1);
    }
    inbox.Open(Popup_Notifications::kFriendRequestTab);
}

PEMTAR_GALLERY_CASE(Inbox_Empty) {
    Inbox inbox(driver);
    driver.Coordinator().hasPurchase = false;
    inbox.Open(Popup_Notifications::kInviteTab);
}
