// NakamaManager's party section: creating, joining, leaving and closing parties over the socket,
// the party's data messages both ways, the full party's match, and the socket's party events,
// which keep the current party and its member table and reach the lobby through the broker.
#include <algorithm>
#include <cctype>
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "party/PartyJson.h"
#include "party/PartyMessageCheck.h"
#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/GameConfigurationManager.h"
#include "server/NakamaManager.h"

namespace {

using json = nlohmann::ordered_json;

std::string Level(const NakamaManager& manager) {
    return std::to_string(manager.selfNakamaUserData ? manager.selfNakamaUserData->Level : 0);
}

void Design(NakamaManager& manager, const std::string& event) {
    if (manager.biManager) manager.biManager->GameAnalyticsDesign("Party", event, Level(manager));
}

// Built from the profile already held, without a request, so callers need not suspend for the own
// record. Before that profile is loaded the record carries just the id and the leader mark.
PartyPlayer OwnPlayer(const NakamaManager& manager, bool leads) {
    PartyPlayer own(manager.NakamaUserId, leads);
    if (manager.selfNakamaUserData) own.NakamaUserData = *manager.selfNakamaUserData;
    return own;
}

std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// The kind of failure is read from the error's text, whatever its case: "Party not found" gives
// PartyNotFound_Error. Text that matches none of the three phrases, an empty one included, ends as
// UnCaught_Error.
JoinPartyStatus JoinStatusFrom(const std::string& message) {
    const std::string lower = Lower(message);
    if (lower.find("party full") != std::string::npos) return JoinPartyStatus::PartyFull_Error;
    if (lower.find("party not found") != std::string::npos) return JoinPartyStatus::PartyNotFound_Error;
    if (lower.find("invalid party id") != std::string::npos) return JoinPartyStatus::InvalidPartyId_Error;
    return JoinPartyStatus::UnCaught_Error;
}

// The ids a party ticket carries follow the party's members.
void KeepPartyUserIds(NakamaManager& manager) {
    // Rebuilt whole, so it must run after each change of currentParty or its presences; without a
    // party the list stays empty.
    manager.currentPartyUserIds.clear();
    if (!manager.currentParty) return;
    for (const auto& p : manager.currentParty->presences) manager.currentPartyUserIds.push_back(p.userId);
}

// The member table's handling of the party event: the own record, then each other member with
// the profile the server gives, one after another.
Task<void> ReceivedParty(NakamaManager& manager, std::weak_ptr<int> alive, Party party) {
    // Set before the first suspension, so presence events that come while the profiles load
    // already find this party and its id.
    manager.currentParty = party;
    KeepPartyUserIds(manager);
    const std::string leaderId = party.leader.userId;
    manager.partyPlayerDictionary.TryAdd(manager.NakamaUserId,
                                         OwnPlayer(manager, leaderId == manager.NakamaUserId));
    for (const auto& presence : party.presences) {
        if (presence.userId == manager.NakamaUserId) continue;
        PartyPlayer player(presence.userId, presence.userId == leaderId);
        auto fetching = manager.GetNakamaUserDataByUserId(presence.userId);
        player.NakamaUserData = co_await std::move(fetching);
        // The manager is a plain reference and may have been destroyed while the request ran; the
        // token has to be tested before the manager is touched again.
        if (alive.expired()) co_return;
        // A presence event may have added the same member in the meantime, hence the try.
        manager.partyPlayerDictionary.TryAdd(presence.userId, std::move(player));
    }
}

// Takes the event by value because it suspends for profiles after the socket's callback has
// returned. The lobby hears of joins once, when all their records are in the table, and of leaves
// after that. The own join is stored but not reported, and the own leave is passed over.
Task<void> ReceivedPresence(NakamaManager& manager, std::weak_ptr<int> alive, PartyPresenceEvent presence) {
    std::vector<PartyPlayer> joined;
    for (const auto& join : presence.joins) {
        PartyPlayer player(join.userId, false);
        if (join.userId == manager.NakamaUserId) {
            player = OwnPlayer(manager, manager.IsPartyLeader());
        } else {
            auto fetching = manager.GetNakamaUserDataByUserId(join.userId);
            player.NakamaUserData = co_await std::move(fetching);
            if (alive.expired()) co_return;
            joined.push_back(player);
        }
        manager.partyPlayerDictionary.TryAdd(join.userId, std::move(player));
    }
    if (!joined.empty() && manager.eventBroker && manager.eventBroker->SocketOnReceivedPartyPresenceJoined.HasListeners()) {
        manager.eventBroker->SocketOnReceivedPartyPresenceJoined.Raise(joined);
    }
    std::vector<PartyPlayer> left;
    for (const auto& leave : presence.leaves) {
        if (leave.userId == manager.NakamaUserId) continue;
        PartyPlayer player(leave.userId, false);
        // The leaver's entry stays in the table: the lobby still needs its seat index and erases
        // it in LeavePlayer. So the profile is normally at hand here, and the server is asked just
        // for a user the table does not hold.
        if (const auto* known = manager.partyPlayerDictionary.Find(leave.userId)) {
            player.NakamaUserData = known->NakamaUserData;
        } else {
            auto fetching = manager.GetNakamaUserDataByUserId(leave.userId);
            player.NakamaUserData = co_await std::move(fetching);
            if (alive.expired()) co_return;
        }
        left.push_back(std::move(player));
    }
    if (!left.empty() && manager.eventBroker && manager.eventBroker->SocketOnReceivedPartyPresenceLeaved.HasListeners()) {
        manager.eventBroker->SocketOnReceivedPartyPresenceLeaved.Raise(left);
    }
}

// The lobby on top gives way to the main screen when its party is gone.
Task<void> ReturnToMainScreen() {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    auto [up, lobby] = coordinator->GetIfPanelIsUpByName("Panel_Party", 1);
    if (!up) co_return;
    if (auto* navigator = ClientCoordinator::Instance()) {
        auto home = navigator->OpenMainScreen();
        (void)co_await std::move(home);
    }
}

// Leaves go first, and users are compared by session, so a user who drops and returns in one event
// swaps the old session for the new one. With A and B1 present, leaving B1 and joining A and B2
// gives A and B2: A is not added twice, which keeps the count IsPartyFull compares right.
void ApplyPresence(Party& party, const PartyPresenceEvent& presence) {
    for (const auto& leave : presence.leaves) {
        std::erase_if(party.presences, [&](const UserPresence& p) { return p.SameSession(leave); });
    }
    for (const auto& join : presence.joins) {
        const bool known = std::any_of(party.presences.begin(), party.presences.end(),
                                       [&](const UserPresence& p) { return p.SameSession(join); });
        if (!known) party.presences.push_back(join);
    }
}

}  // namespace

void NakamaManager::InitializePartyEvents() {
    if (!socket) return;
    // The handlers live in the socket and may be called after the manager is gone, so each tests
    // the token before using this. They hang on the socket held now; another socket needs its own
    // call.
    std::weak_ptr<int> alive = partyLife;
    socket->onParty.Add([this, alive](const Party& party) {
        if (!alive.expired()) SocketOnReceivedParty(party);
    });
    socket->onPartyPresence.Add([this, alive](const PartyPresenceEvent& presence) {
        if (!alive.expired()) SocketOnReceivedPartyPresence(presence);
    });
    socket->onPartyData.Add([this, alive](const PartyData& data) {
        if (!alive.expired()) SocketOnReceivedPartyData(data);
    });
    socket->onPartyClose.Add([this, alive](const PartyClose& close) {
        if (!alive.expired()) SocketOnReceivedPartyClose(close);
    });
    // The leader, join-request and party-ticket notices carry nothing the client acts on: a
    // leader change is not applied (IsPartyLeader keeps the leader the party had), the parties
    // are open, and the leader keeps its ticket from the reply.
}

// Returns quietly when there is no connection, so the caller has to look at currentParty to learn
// whether a party exists; a refusal by the server throws instead. The table is emptied before the
// request and stays empty on failure.
Task<void> NakamaManager::CreateParty(int32_t maxPlayers) {
    if (!IsSocketConnected() || !socket) co_return;
    partyPlayerDictionary.Clear();
    std::weak_ptr<int> alive = partyLife;
    // The local copy keeps the socket alive through the request even if the manager's own pointer
    // changes meanwhile.
    std::shared_ptr<NakamaSocket> creating = socket;
    auto result = co_await creating->CreateParty(true, maxPlayers);
    Party party = std::move(result).ValueOrThrow();
    if (alive.expired()) co_return;
    currentParty = party;
    KeepPartyUserIds(*this);
    partyPlayerDictionary.TryAdd(NakamaUserId, OwnPlayer(*this, party.leader.userId == NakamaUserId));
    Design(*this, "Party Created");
    GlobalLogger::Log("CreateParty id " + party.partyId + " leader " + PartyJson::Presence(party.leader).dump() + " .");
}

// Turns both ways of failing, a thrown exception and an error result, into a status. On Ok the
// party is not stored here: it comes with the socket's party event, which also fills the table.
Task<JoinPartyStatus> NakamaManager::JoinParty(std::string partyID) {
    if (!IsSocketConnected() || !socket) co_return JoinPartyStatus::UnCaught_Error;
    partyPlayerDictionary.Clear();
    std::weak_ptr<int> alive = partyLife;
    std::shared_ptr<NakamaSocket> joining = socket;
    NakamaResult<void> result;
    try {
        auto request = joining->JoinParty(partyID);
        result = co_await std::move(request);
    } catch (const std::exception& error) {
        co_return JoinStatusFrom(error.what());
    }
    if (!result.ok()) co_return JoinStatusFrom(result.error.message.empty() ? result.error.ToString() : result.error.message);
    // The join itself succeeded, so the answer is Ok, but the manager's members may no longer be
    // used.
    if (alive.expired()) co_return JoinPartyStatus::Ok;
    Design(*this, "Invite Accepted");
    GlobalLogger::Log("JoinParty id " + partyID);
    co_return JoinPartyStatus::Ok;
}

// False while the socket is down, even with a party still stored. The leader is the one the stored
// party names.
bool NakamaManager::IsPartyLeader() const {
    return IsSocketConnected() && currentParty && currentParty->self.userId == currentParty->leader.userId;
}

bool NakamaManager::IsPartyFull() const {
    return currentParty && static_cast<int32_t>(currentParty->presences.size()) == currentParty->maxSize;
}

// A leader closes the party for everybody, a member just leaves it. The local party is dropped
// after the server's answer; if the request throws, it stays. The member table is not cleared
// here.
Task<void> NakamaManager::CloseParty() {
    if (!IsSocketConnected() || !socket || !currentParty) co_return;
    std::weak_ptr<int> alive = partyLife;
    if (IsPartyLeader()) {
        std::shared_ptr<NakamaSocket> closing = socket;
        auto result = co_await closing->CloseParty(currentParty->partyId);
        result.ValueOrThrow();
        if (alive.expired()) co_return;
        GlobalLogger::Log("CloseParty called is leader");
    } else {
        auto leaving = LeaveParty();
        co_await std::move(leaving);
        if (alive.expired()) co_return;
        GlobalLogger::Log("CloseParty called is not leader");
    }
    currentParty.reset();
    KeepPartyUserIds(*this);
}

Task<void> NakamaManager::LeaveParty() {
    if (!IsSocketConnected() || !socket || !currentParty) co_return;
    std::weak_ptr<int> alive = partyLife;
    std::shared_ptr<NakamaSocket> leaving = socket;
    auto result = co_await leaving->LeaveParty(currentParty->partyId);
    result.ValueOrThrow();
    if (alive.expired()) co_return;
    currentParty.reset();
    KeepPartyUserIds(*this);
    GlobalLogger::Log("LeaveParty called is not leader");
}

// The facade's own work: the lobby that asks may be gone before the send ends.
Task<void> NakamaManager::KickPartyPlayer(std::string userId) {
    // The kick is a data message to the party, its body the user's id as a JSON string, quotes
    // included.
    return StartOwned(ownedWork.Token(),
                      [&] { return SendPartyOpCode(PartyOpCodes::LeaderKickedMember, json(std::move(userId))); });
}

// For messages without content the op code's own number serves as the body, so 3 travels as the
// text 3.
Task<void> NakamaManager::SendPartyOpCode(PartyOpCodes partyOpCodes) {
    auto sending = SendPartyOpCode(partyOpCodes, json(ToNumber(partyOpCodes)));
    co_await std::move(sending);
}

// Throws when there is no party or socket, where CreateParty and LeaveParty return quietly, so a
// caller that must go on has to catch.
Task<void> NakamaManager::SendPartyOpCode(PartyOpCodes partyOpCodes, json data) {
    if (!currentParty) throw NakamaException(NakamaError::Disconnected("SendPartyOpCode: no current party"));
    if (!socket) throw NakamaException(NakamaError::Disconnected("SendPartyOpCode: no socket"));
    std::shared_ptr<NakamaSocket> sending = socket;
    auto result = co_await sending->SendPartyData(currentParty->partyId, ToNumber(partyOpCodes), data.dump());
    result.ValueOrThrow();
}

// Answers true with the match id, or false with a reason when the reply holds no usable one; a
// failed request throws instead. The numbers go out as strings, so a playerCount of 4 is sent as
// "4".
Task<std::pair<bool, std::string>> NakamaManager::CreateFullMatch(ArenaItem arenaItem) {
    auto configuration = gameConfigurationManager();
    json payload = json::object();
    payload["boxCount"] = std::to_string(arenaItem.boxCount);
    payload["playerCount"] = std::to_string(arenaItem.playerCount);
    payload["arenaType"] = std::to_string(static_cast<int32_t>(arenaItem.arenaType));
    payload["gameplayVersion"] = std::to_string(configuration ? configuration->GameplayVersionCode : 0);
    payload["arenaName"] = arenaItem.name;
    GlobalLogger::Log("CreateFullMatch payload " + payload.dump());
    auto living = LiveSession();
    const LiveLogin login = co_await std::move(living);
    const std::shared_ptr<NakamaClient>& calling = login.client;
    const NakamaSession& current = login.session;
    auto reply = co_await calling->Rpc(current, CreateFullMatchRPCId, payload.dump());
    const std::string text = std::move(reply).ValueOrThrow().payload;
    GlobalLogger::Log("createFullMatchResponse: " + text);
    try {
        const json parsed = json::parse(text);
        if (!parsed.is_object()) co_return std::pair<bool, std::string>{false, "the reply is no JSON object: " + text};
        const std::string matchId = parsed.at("match_id").get<std::string>();
        // With an empty match_id the reason is taken from the reply's error text. If that key is
        // absent too, at() throws and the catch below turns the exception's text into the reason.
        if (!matchId.empty()) co_return std::pair<bool, std::string>{true, matchId};
        co_return std::pair<bool, std::string>{false, parsed.at("error").get<std::string>()};
    } catch (const std::exception& error) {
        co_return std::pair<bool, std::string>{false, error.what()};
    }
}

void NakamaManager::PrintParty() const {
    const std::string party = currentParty ? PartyJson::PartyObject(*currentParty).dump() : "null";
    GlobalLogger::Log("PrintParty = currentParty : " + party + ", IsLeader : " + (IsPartyLeader() ? "True" : "False"));
    GlobalLogger::Log("PrintParty = partyPlayerDictionary : " + PartyJson::Players(partyPlayerDictionary).dump() + " ");
}

void NakamaManager::SocketOnReceivedParty(const Party& party) {
    GlobalLogger::Log("SocketOnReceivedParty :: party : " + PartyJson::PartyObject(party).dump());
    FireAndForget(ReceivedParty(*this, partyLife, party));
}

void NakamaManager::SocketOnReceivedPartyPresence(const PartyPresenceEvent& presence) {
    json joins = json::array();
    for (const auto& p : presence.joins) joins.push_back(PartyJson::Presence(p));
    json leaves = json::array();
    for (const auto& p : presence.leaves) leaves.push_back(PartyJson::Presence(p));
    GlobalLogger::Log("SocketOnReceivedPartyPresence :: partyPresenceEvent : " +
                      json{{"party_id", presence.partyId}, {"joins", joins}, {"leaves", leaves}}.dump());
    // An event for another party, or one that comes with no party stored, must not touch the
    // member list.
    if (!currentParty || currentParty->partyId != presence.partyId) return;
    // The presences and ids change at once, before the profiles load, so IsPartyFull is right
    // while the lobby is still waiting for the event.
    ApplyPresence(*currentParty, presence);
    KeepPartyUserIds(*this);
    FireAndForget(ReceivedPresence(*this, partyLife, presence));
}

void NakamaManager::SocketOnReceivedPartyData(const PartyData& data) {
    const std::string sender = data.presence ? data.presence->userId : std::string();
    GlobalLogger::Log("SocketOnReceivedPartyData :: partyData : " +
                      json{{"party_id", data.partyId}, {"sender", sender}, {"op_code", data.opCode}}.dump());
    // Checked before the cast, so an op code outside the enum is logged as its number.
    const std::string name = IsPartyOpCode(data.opCode) ? MemberName(static_cast<PartyOpCodes>(data.opCode))
                                                        : std::to_string(data.opCode);
    GlobalLogger::Log("SocketOnReceivedPartyData :: (PartyOpCodes)partyData.OpCode " + name +
                      " \n , partyData data : " + data.data);
    if (!currentParty) {
        GlobalLogger::LogWarning("SocketOnReceivedPartyData refused: not in a party");
        return;
    }
    // An empty reason means accepted. Refused messages end here and do not reach the lobby.
    if (const std::string why = PartyMessageRefusal(*currentParty, data); !why.empty()) {
        GlobalLogger::LogWarning("SocketOnReceivedPartyData refused " + name + " from " + sender + ": " + why);
        return;
    }
    if (eventBroker && eventBroker->SocketOnReceivedPartyData.HasListeners()) {
        eventBroker->SocketOnReceivedPartyData.Raise(static_cast<PartyOpCodes>(data.opCode), data.data);
    }
}

void NakamaManager::SocketOnReceivedPartyClose(const PartyClose& close) {
    GlobalLogger::Log("SocketOnReceivedParty :: partyClose : " + json{{"party_id", close.partyId}}.dump());
    // A close of another party is ignored. With no party stored the rest still runs, so a lobby
    // that is up gives way to the main screen.
    if (currentParty && currentParty->partyId != close.partyId) return;
    FireAndForget(ReturnToMainScreen());
    partyPlayerDictionary.Clear();
    currentParty.reset();
    KeepPartyUserIds(*this);
}
