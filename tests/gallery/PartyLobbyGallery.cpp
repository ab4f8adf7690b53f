// The party lobby in its states, its party set on the facade as the server's events leave it:
// the leader's and the member's gathering (locked, ready and not-ready slots), the locked lobby,
// the search with the entry fee, and the match found with the first place's reward.
#include "party/Panel_Party.h"
#include "server/NakamaManager.h"
#include "tests/gallery/Gallery.h"
#include "tests/match/MatchScreenServices.h"
#include "tests/match/MatchTestWorld.h"

namespace {

// Also builds the file's constant players below, so it runs during static initialisation and must
// not lean on services a case registers.
NakamaUserData Player(const std::string& id, const std::string& name, int level, const std::string& avatar) {
    NakamaUserData user(id, id, name, avatar, level);
    user.Frame = "cosmetic_frame_default";
    return user;
}

// Derives the second field from the id, so "sara" gets "s-sara" and the two stay distinct.
UserPresence Presence(const std::string& id) { return UserPresence{id, "s-" + id, id, false, {}}; }

// The facade as a party of `members` (the first leads) leaves it; `self` is the player.
std::shared_ptr<NakamaManager> PartyOf(SceneDriver& driver, const std::vector<NakamaUserData>& members,
                                       const std::vector<bool>& ready, size_t self, int32_t maxSize) {
    auto nakama = RegisterMatchScreenServices(driver.Catalogue());
    nakama->arenaItemDictionary = DefaultArenaMap();
    // The same index picks the user id, the profile and later the party's self presence, so all
    // three name one member. It must lie within members.
    nakama->NakamaUserId = *members[self].UserID;
    nakama->selfNakamaUserData = std::make_shared<NakamaUserData>(members[self]);
    // A lone member gets no party: the services and own profile are set, but currentParty and the
    // party players are left alone.
    if (members.size() < 2) return nakama;
    Party party;
    party.partyId = "party.nk1";
    party.maxSize = maxSize;
    party.self = Presence(*members[self].UserID);
    party.leader = Presence(*members[0].UserID);
    for (size_t i = 0; i < members.size(); ++i) {
        party.presences.push_back(Presence(*members[i].UserID));
        // Readiness is matched by position, so `ready` needs at least as many entries as
        // `members`.
        PartyPlayer player(*members[i].UserID, ready[i]);
        player.NakamaUserData = members[i];
        nakama->partyPlayerDictionary.TryAdd(player.UserId, player);
    }
    // Assigned once the presences are filled in, as later changes to the local party would not
    // reach the facade's copy.
    nakama->currentParty = party;
    return nakama;
}

const NakamaUserData kArash = Player("arash", "آرش", 12, "cosmetic_avatar_default");
const NakamaUserData kSara = Player("sara", "سارا", 8, "cosmetic_avatar_opponent_boy");
const NakamaUserData kNima = Player("nima", "نیما", 21, "cosmetic_avatar_default");

// PartyOf has to run first, since the lobby is set up over the facade it leaves. The arena must be
// a key of DefaultArenaMap, and the lobby starts in the Party state whatever the role.
Panel_Party& Lobby(SceneDriver& driver, const std::string& arena, PartyMemberState role) {
    auto& lobby = driver.OpenScreen<Panel_Party>();
    lobby.Setup(MatchmakerData(DefaultArenaMap().at(arena)), role, PartyState::Party);
    return lobby;
}

}  // namespace

PEMTAR_GALLERY_CASE(Panel_Party_Leader) {
    // Three members in a party of four leave one place unfilled, and Sara is the one not ready.
    PartyOf(driver, {kArash, kSara, kNima}, {true, false, true}, 0, 4);
    Lobby(driver, "4_8_0", PartyMemberState::Leader);
}

PEMTAR_GALLERY_CASE(Panel_Party_Member) {
    // Sara leads as the first member, while index 1 makes Arash the player.
    PartyOf(driver, {kSara, kArash}, {true, true}, 1, 2);
    auto& lobby = Lobby(driver, "4_8_2", PartyMemberState::Member);
    lobby.OnReadyButton();
}

PEMTAR_GALLERY_CASE(Panel_Party_Locked) {
    // With one member PartyOf returns early, so the ready flag and the size of 4 go unused.
    PartyOf(driver, {kArash}, {true}, 0, 4);
    Lobby(driver, "4_8_0", PartyMemberState::Locked);
}

PEMTAR_GALLERY_CASE(Panel_Party_Searching) {
    PartyOf(driver, {kArash, kSara}, {true, true}, 0, 4);
    auto& lobby = Lobby(driver, "4_8_0", PartyMemberState::Leader);
    // The search is reached by a switch from the gathering lobby, not by Setup.
    lobby.SwitchPartyState(PartyState::MatchMaking);
    driver.Step(7);
}

PEMTAR_GALLERY_CASE(Panel_Party_MatchFound) {
    PartyOf(driver, {kArash, kSara, kNima, Player("mina", "مینا", 4, "cosmetic_avatar_opponent_boy")},
            {true, true, true, true}, 0, 4);
    auto& lobby = Lobby(driver, "4_8_0", PartyMemberState::Leader);
    lobby.SwitchPartyState(PartyState::MatchMaking);
    MatchmakerMatched matched;
    matched.matchId = "match.nk1";
    for (const auto& id : {"arash", "sara", "nima", "mina"}) {
        MatchmakerUser user;
        user.presence = Presence(id);
        matched.users.push_back(user);
    }
    // Taken after the loop, as the list is empty before it. The first user is arash, the same
    // member that index 0 made the player.
    matched.self = matched.users[0];
    lobby.OnReceivedMatchmakerMatched(matched);
    driver.Step(1);
}
