// The friends and profiles folder's screens and dialogs: the profile (own, in a match, another
// player by friendship, loading, failed), the remove-friend and report dialogs, and the
// add-friend page with suggestions, its empty notice and its error lines.
#include "engine/ui/InputField.h"
#include "framework/core/ClientCoordinator.h"
#include "home/Panel_Main.h"
#include "social/ChatEnvelope.h"
#include "social/FriendSection.h"
#include "social/Panel_AddFriend.h"
#include "social/Popup_InspectProfile.h"
#include "social/Popup_RemoveFriend.h"
#include "social/Popup_Report.h"
#include "tests/gallery/Gallery.h"
#include "tests/social/ProfileWorld.h"

namespace {

// The world of the case being drawn: it outlives the case's body, as the picture is taken after
// it, and goes before the case's driver.
ProfileWorld& FreshWorld(SceneDriver& driver) {
    // The shared pointer is handed to KeepForTheCase, which is what keeps the returned reference
    // valid once this function's own copy is gone.
    auto world = std::make_shared<ProfileWorld>(driver);
    KeepForTheCase(world);
    return *world;
}

// Opens another player's profile with the friendship given by the two edges. A negative myEdge
// means no relation and skips SetFriends: -1 and -1 draw a stranger, 1 and 2 a pending request, 0
// and 0 a mutual friend. The edges are set before the profile opens, so that its first read
// already finds them.
void OtherProfile(SceneDriver& driver, int32_t myEdge, int32_t theirEdge) {
    auto& world = FreshWorld(driver);
    driver.OpenScreen<Panel_Main>();
    const std::string other = world.Stranger("kian", "کیان");
    if (myEdge >= 0) world.server.World().SetFriends(world.me, other, myEdge, theirEdge);
    world.Loaded(world.Open(other));
}

void AddFriendPage(SceneDriver& driver, int suggestions, bool purchasing) {
    auto& world = FreshWorld(driver);
    driver.Coordinator().hasPurchase = purchasing;
    const char* names[] = {"نیما", "پریا", "آرش", "مهسا"};
    // Names repeat after four and the last number grows by seven: four suggestions give 3, 10, 17
    // and 24. With zero suggestions nothing is added and the page has only its notice to show.
    for (int i = 0; i < suggestions; ++i) {
        const std::string id = world.Player("player-" + std::to_string(i));
        NakamaUserData profile(id, "player-" + std::to_string(i), names[i % 4], "cosmetic_avatar_opponent_boy", 3 + 7 * i);
        profile.SetCosmetics("cosmetic_frame_default", "", "", "", "", "");
        // Suggestions go straight into the client's own store, so they have to be there before the
        // page is opened and set up.
        world.nakama->AddSuggestionsFriend(id, profile);
    }
    auto& page = driver.OpenScreen<Panel_AddFriend>();
    // Setup finishes later than the call returns, so the case runs on until it is completed;
    // otherwise the picture could show a half-filled page.
    auto setting = page.Setup();
    world.RunUntil([&] { return setting.IsCompleted(); });
}

// The main screen on its friends tab: one friend per presence, with a sticker, a text, an own
// message, an unread one and no chat at all.
void FriendsTab(SceneDriver& driver, bool withFriends) {
    auto& world = FreshWorld(driver);
    // One flag drives both the purchase switch and the friends, so the empty tab is also drawn
    // with purchases off.
    driver.Coordinator().hasPurchase = withFriends;
    world.nakama->NakamaUsername = "me";
    // An own message takes the player's id as its sender. An unseen one is recorded with a
    // different last-seen id, and empty content means there is no chat.
    struct Friend {
        const char* name;
        FriendStatus status;
        std::string content;
        bool own, unseen;
    };
    const std::vector<Friend> friends = {
        {"نیما", FriendStatus::Menu, ChatEnvelope::OfText("سلام! یک دست بازی کنیم؟").ToJson(), false, true},
        {"پریا", FriendStatus::Matchmaking, ChatEnvelope::OfSticker(StickerChatDataType("cosmetic_sticker_1")).ToJson(), false, false},
        {"آرش", FriendStatus::OnlineMatch, ChatEnvelope::OfText("فردا شب").ToJson(), true, false},
        {"مهسا", FriendStatus::OfflineMatch, "", false, false},
        {"کیان", FriendStatus::Offline, ChatEnvelope::OfText("خداحافظ").ToJson(), false, false},
    };
    // The flag sits in the loop condition, so the empty tab adds no friend at all.
    for (size_t i = 0; withFriends && i < friends.size(); ++i) {
        const auto& f = friends[i];
        const std::string id = world.Stranger("friend-" + std::to_string(i), f.name);
        // The friendship comes first, then the presence is written to that friend's entry in the
        // client's dictionary.
        world.Befriend(id);
        world.nakama->mutualFriendsDictionary[id].Status = f.status;
        // A friend without content keeps the row but gets neither a server message nor a local
        // record.
        if (f.content.empty()) continue;
        // The smaller id always goes first, so both players arrive at the same channel: ids a and
        // b give "4.a.b." from either side.
        const std::string channel = "4." + std::min(world.me, id) + "." + std::max(world.me, id) + ".";
        ChannelMessage message;
        message.channelId = channel;
        message.messageId = "message-" + id;
        message.senderId = f.own ? world.me : id;
        message.content = f.content;
        // The times spread the chats by their index: 0, 12, 24 and 48 minutes ago, with 36 missing
        // because the fourth friend has no message.
        message.createTime = std::chrono::system_clock::now() - std::chrono::minutes(12 * static_cast<int>(i));
        world.server.World().AddChannelMessage(message);
        DirectChatChannelPersistentData record(channel, world.me, id);
        // The unread mark comes from a mismatch: "older" is not the id of the message on the
        // server. For the other friends the recorded id equals the message's, so nothing is
        // unread.
        record.SetLastMessage("", "", f.unseen ? "older" : message.messageId, id);
        world.nakama->directChatChannelPersistentDataDictionary.Update(id, record);
    }
    driver.Coordinator().clientState = PemtarClientState::Online;
    auto& screen = driver.OpenScreen<Panel_Main>();
    screen.SwitchTabs(Panel_Main::kFriendsTab);
    // The section may not be found; the list is then null and the condition below stays false
    // instead of reading through it.
    auto* section = driver.Find("FriendSection(Clone)");
    auto* list = section ? section->GetComponent<FriendSection>() : nullptr;
    // Counted after all friends are added. On the empty tab it is 0, so the wait ends once the
    // list is initialized.
    const size_t rows = world.nakama->mutualFriendsDictionary.size();
    world.RunUntil([&] { return list && list->isInitialized && list->friendsItemPresenterDictionary.size() == rows; });
    driver.Step(1.5);
}

}  // namespace

PEMTAR_GALLERY_CASE(Panel_Main_FriendsTab) { FriendsTab(driver, true); }
PEMTAR_GALLERY_CASE(Panel_Main_FriendsTabEmpty) { FriendsTab(driver, false); }

PEMTAR_GALLERY_CASE(Popup_InspectProfile_Own) {
    auto& world = FreshWorld(driver);
    driver.OpenScreen<Panel_Main>();
    world.Loaded(world.Open(world.me));
}

PEMTAR_GALLERY_CASE(Popup_InspectProfile_OwnInMatch) {
    auto& world = FreshWorld(driver);
    driver.OpenScreen<Panel_Main>();
    // The flag is set before the profile opens and is the only difference from the plain own
    // profile.
    driver.Coordinator().IsPanelGameUp = true;
    world.Loaded(world.Open(world.me));
}

PEMTAR_GALLERY_CASE(Popup_InspectProfile_NotFriend) { OtherProfile(driver, -1, -1); }
PEMTAR_GALLERY_CASE(Popup_InspectProfile_Pending) { OtherProfile(driver, 1, 2); }
PEMTAR_GALLERY_CASE(Popup_InspectProfile_MutualFriend) { OtherProfile(driver, 0, 0); }

PEMTAR_GALLERY_CASE(Popup_InspectProfile_Loading) {
    auto& world = FreshWorld(driver);
    driver.OpenScreen<Panel_Main>();
    // The fetch is held before the profile opens, and the result of Open is not waited for, so the
    // picture stays on the loading state.
    world.HoldUserFetch();
    world.Open(world.Stranger("kian", "کیان"));
}

PEMTAR_GALLERY_CASE(Popup_InspectProfile_FetchFailed) {
    auto& world = FreshWorld(driver);
    driver.OpenScreen<Panel_Main>();
    // No player was created with this id. Waiting for Loaded here as well lets the failure replace
    // the loading state before the picture.
    world.Loaded(world.Open("no-such-player"));
}

PEMTAR_GALLERY_CASE(Popup_RemoveFriend) {
    auto& world = FreshWorld(driver);
    driver.OpenScreen<Panel_Main>();
    const std::string other = world.Stranger("kian", "کیان");
    // The two are made mutual friends first, so that the dialog has a friendship to remove; the
    // profile behind it shows the same state.
    world.server.World().SetFriends(world.me, other, 0, 0);
    world.Loaded(world.Open(other));
    driver.OpenDialog<Popup_RemoveFriend>(true).Setup(other);
}

PEMTAR_GALLERY_CASE(Popup_Report) {
    auto& world = FreshWorld(driver);
    driver.OpenScreen<Panel_Main>();
    const std::string other = world.Stranger("kian", "کیان");
    world.Loaded(world.Open(other));
    driver.OpenDialog<Popup_Report>(true).Setup(other);
}

PEMTAR_GALLERY_CASE(Panel_AddFriend_Suggestions) { AddFriendPage(driver, 4, true); }
PEMTAR_GALLERY_CASE(Panel_AddFriend_Nothing) { AddFriendPage(driver, 0, false); }

PEMTAR_GALLERY_CASE(Panel_AddFriend_EmptyCode) {
    AddFriendPage(driver, 2, true);
    // The input is left untouched, so the tap submits an empty code.
    driver.Tap("AddFriendButton");
    driver.Frames(2);
}

PEMTAR_GALLERY_CASE(Panel_AddFriend_WrongCode) {
    AddFriendPage(driver, 2, true);
    driver.Get<InputField>("InputText").SetText("nobody-by-this-name");
    driver.Tap("AddFriendButton");
    // Waits for the error line itself rather than for a fixed number of frames, unlike the
    // empty-code case.
    RunUntil(driver, [&] { return !driver.TextOf("ErrorText").empty(); });
}
