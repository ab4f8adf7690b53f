// NakamaManager's matchmaking section: solo tickets, rated by the player's recent results where
// the rating configuration says so and replaced by a plain ticket after a delay; party tickets;
// withdrawing; and the matched event.
#include <memory>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Random.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/GameConfigurationManager.h"
#include "server/NakamaManager.h"

namespace {

// The two halves belong together: the query demands from other tickets the values that the
// properties publish for this one.
struct TicketContents {
    std::string query;
    StringProperties properties;
};

// The plain ticket: only clients of the same gameplay version meet, in the same arena.
TicketContents PlainTicket(const ArenaItem& arena) {
    auto configuration = ServiceLocator::TryFind<GameConfigurationManager>();
    // Without a configuration the version is 0. With version 12 and arena 2_8_0 the query reads
    // +properties.gameplayVersion:12 +properties.arenaName:2_8_0, where each plus marks a required
    // term.
    const std::string version = std::to_string(configuration ? configuration->GameplayVersionCode : 0);
    TicketContents ticket;
    ticket.query = "+properties.gameplayVersion:" + version + " +properties.arenaName:" + arena.name;
    ticket.properties = {{"gameplayVersion", version}, {"arenaName", arena.name}};
    return ticket;
}

MatchmakerRequest RequestFor(const ArenaItem& arena, TicketContents contents) {
    MatchmakerRequest request;
    // Equal bounds mean that a match forms only with the arena's exact number of players.
    request.minCount = request.maxCount = arena.playerCount;
    request.query = std::move(contents.query);
    request.stringProperties = std::move(contents.properties);
    return request;
}

// True guarantees that the rating data is loaded and lists the arena, which SoloSearch relies on
// when it calls at(). Under the A/B test state the remote value must be Active too; without
// analytics the arena counts as unrated.
bool RatedArena(const NakamaManager& manager, const ArenaItem& arena) {
    if (!manager.ArenaMmrData) return false;
    auto it = manager.ArenaMmrData->Arenas.find(arena.name);
    if (it == manager.ArenaMmrData->Arenas.end()) return false;
    if (it->second.State == MMRState::Active) return true;
    if (it->second.State != MMRState::ActiveWithAbTest) return false;
    auto analytics = ServiceLocator::TryFind<BIManager>();
    return analytics && analytics->GetRemoteConfigsValue("MMRTest1") == "Active";
}

// Places a solo ticket and keeps it; a failure is only logged.
Task<bool> PlaceSoloTicket(NakamaManager& manager, std::weak_ptr<int> alive, const ArenaItem& arena,
                           TicketContents contents) {
    std::shared_ptr<NakamaSocket> socket = manager.socket;
    if (!socket) {
        GlobalLogger::LogWarning("AddToMatchMaker: no socket");
        co_return false;
    }
    auto placed = co_await socket->AddMatchmaker(RequestFor(arena, std::move(contents)));
    // False can mean that the manager is gone as well as that placing failed, so a caller must
    // test its life again before touching it.
    if (alive.expired()) co_return false;
    if (!placed.ok()) {
        GlobalLogger::LogWarning("AddToMatchMaker failed: " + placed.error.ToString());
        co_return false;
    }
    manager.matchmakerTicket = placed.value;
    co_return true;
}

// Runs one solo search from ticket to switch. An unrated arena gets a plain ticket and is done; a
// rated one fetches recent results, narrows the ticket by difficulty, places it and then waits in
// CancelMatchMaking to swap it for a plain one. An existing ticket ends the call at once.
Task<void> SoloSearch(NakamaManager& manager, std::weak_ptr<int> alive, ArenaItem arena) {
    if (manager.matchmakerTicket) co_return;
    TicketContents contents = PlainTicket(arena);
    if (!RatedArena(manager, arena)) {
        (void)co_await PlaceSoloTicket(manager, alive, arena, std::move(contents));
        co_return;
    }
    // Copied, because GetMmrDataConfig may replace the rating data while the results are being
    // fetched.
    const MMRData data = manager.ArenaMmrData->Arenas.at(arena.name);
    RatedSearch rated;
    // An error in fetching or rating ends the search with no ticket placed, not even a plain one.
    try {
        auto results = co_await manager.GetMmrWinRate(arena.name);
        if (alive.expired()) co_return;
        rated = RateSearch(data, results, Random::Shared().Value());
    } catch (const std::exception& error) {
        GlobalLogger::LogWarning(std::string("AddToMatchMaker: no rated search: ") + error.what());
        co_return;
    }
    manager.playerTier = rated.tier;
    manager.matchDifficulty = rated.difficulty;
    const std::string difficulty = MemberName(rated.difficulty);
    // The difficulty goes into both halves, so this ticket meets only tickets that publish the
    // same one.
    contents.properties["difficulty"] = difficulty;
    contents.query += " +properties.difficulty:" + difficulty;
    if (auto analytics = ServiceLocator::TryFind<BIManager>()) {
        analytics->GameAnalyticsDesign("MMR", MemberName(rated.tier), difficulty, "START-MATCHMAKING");
    }
    // The switch's handle exists before the ticket does, so a withdrawal or a match that comes
    // at once stops the switch too.
    if (!manager.matchMakingDelayCancellationToken) {
        manager.matchMakingDelayCancellationToken = std::make_shared<CancellationSource>();
    }
    // A withdrawal or a match empties the member, so the local copy is what later shows whether
    // this search was cancelled.
    std::shared_ptr<CancellationSource> handle = manager.matchMakingDelayCancellationToken;
    if (!co_await PlaceSoloTicket(manager, alive, arena, std::move(contents))) {
        // Clears the member only while it still holds this search's handle; a newer search may
        // have put its own there.
        if (!alive.expired() && manager.matchMakingDelayCancellationToken == handle) {
            manager.matchMakingDelayCancellationToken.reset();
        }
        co_return;
    }
    if (handle->IsCancellationRequested()) {
        GlobalLogger::Log("CancelMatchMaking: the switch to a plain ticket was cancelled");
        // Withdrawn while the ticket was being placed (a match for it can only follow its reply):
        // the ticket just placed is removed too.
        if (!alive.expired() && manager.matchmakerTicket) co_await manager.RemoveMatchMaker();
        co_return;
    }
    // The manager is alive here, as the successful placing has just checked it. The call waits on
    // the handle already in the member.
    co_await manager.CancelMatchMaking(arena, data.CancellationDelay);
}

// Party tickets have no rating and no later switch. They are kept apart from the solo ticket, so
// each kind has its own guard against a second search.
Task<void> PartySearch(NakamaManager& manager, std::weak_ptr<int> alive, ArenaItem arena, std::string partyId) {
    if (manager.partyMatchmakerTicket) co_return;
    TicketContents contents = PlainTicket(arena);
    if (arena.playerCount == 4) {
        // A pair of friends is kept together in a four-seat match.
        if (manager.currentPartyUserIds.size() == 2) {
            // The ids travel as one JSON string, such as ["a","b"]. The query does not mention
            // them, so they do not restrict who can be matched.
            contents.properties["partyData"] = nlohmann::json(manager.currentPartyUserIds).dump();
        }
        GlobalLogger::Log("AddToMatchMakerParty : " + nlohmann::json(contents.properties).dump());
    }
    std::shared_ptr<NakamaSocket> socket = manager.socket;
    if (!socket) {
        GlobalLogger::LogWarning("AddToMatchMakerParty: no socket");
        co_return;
    }
    auto placed = co_await socket->AddMatchmakerParty(std::move(partyId), RequestFor(arena, std::move(contents)));
    if (alive.expired()) co_return;
    if (!placed.ok()) {
        GlobalLogger::LogWarning("AddToMatchMakerParty failed: " + placed.error.ToString());
        co_return;
    }
    manager.partyMatchmakerTicket = placed.value;
}

}  // namespace

// The caller does not wait. The search takes its own copy of the arena, as the reference may not
// last that long, and a weak hold on the manager's life.
void NakamaManager::AddToMatchMaker(const ArenaItem& arena) { FireAndForget(SoloSearch(*this, matchLife, arena)); }

void NakamaManager::AddToMatchMakerParty(const ArenaItem& arena, const std::string& partyId) {
    FireAndForget(PartySearch(*this, matchLife, arena, partyId));
}

// Does not look for an existing ticket: a successful placing overwrites the stored one, so a
// ticket still in force has to be removed first.
Task<void> NakamaManager::AddToNormalMatchMaker(ArenaItem arena) {
    (void)co_await PlaceSoloTicket(*this, matchLife, arena, PlainTicket(arena));
}

// Despite its name this is the delayed switch: it waits, removes the current ticket and places a
// plain one without the difficulty. With a delay of 10, a search still unmatched after ten seconds
// is widened. Cancelling the handle during the wait leaves the tickets as they are.
Task<void> NakamaManager::CancelMatchMaking(ArenaItem arena, int32_t delaySeconds) {
    if (!matchMakingDelayCancellationToken) matchMakingDelayCancellationToken = std::make_shared<CancellationSource>();
    std::shared_ptr<CancellationSource> handle = matchMakingDelayCancellationToken;
    std::weak_ptr<int> alive = matchLife;
    try {
        co_await Delay(delaySeconds, handle->Token());
    } catch (const TaskCanceledError&) {
        GlobalLogger::Log("CancelMatchMaking: the switch to a plain ticket was cancelled");
        co_return;
    }
    if (alive.expired()) co_return;
    handle->Cancel();
    // With the member emptied, RemoveMatchMaker below has no switch left to stop and goes straight
    // to the ticket.
    if (matchMakingDelayCancellationToken == handle) matchMakingDelayCancellationToken.reset();
    co_await RemoveMatchMaker();
    // The removal waited for the server, so the manager's life is checked again before a new
    // ticket is placed.
    if (alive.expired()) co_return;
    co_await AddToNormalMatchMaker(std::move(arena));
}

Task<void> NakamaManager::RemoveMatchMaker() {
    // The switch to a plain ticket stops also while the rated ticket is still being placed.
    if (matchMakingDelayCancellationToken) {
        // The member is emptied before Cancel, so code woken by it does not find a spent handle.
        auto handle = std::move(matchMakingDelayCancellationToken);
        matchMakingDelayCancellationToken.reset();
        handle->Cancel();
    }
    if (!matchmakerTicket) co_return;
    std::string ticket = matchmakerTicket->ticket;
    // Forgotten before the request is sent: a second withdrawal returns at once, and a ticket
    // placed meanwhile is not wiped when the reply comes. If the server refuses, that is only
    // logged and the ticket stays forgotten.
    matchmakerTicket.reset();
    if (std::shared_ptr<NakamaSocket> removing = socket) {
        auto removed = co_await removing->RemoveMatchmaker(std::move(ticket));
        if (!removed.ok()) GlobalLogger::Log("RemoveMatchMaker: " + removed.error.ToString());
    }
}

Task<void> NakamaManager::RemoveMatchMakerParty() {
    if (!partyMatchmakerTicket) co_return;
    // Copied whole, since the request needs both the party id and the ticket after the member is
    // cleared.
    PartyMatchmakerTicket ticket = *partyMatchmakerTicket;
    partyMatchmakerTicket.reset();
    if (std::shared_ptr<NakamaSocket> removing = socket) {
        auto removed = co_await removing->RemoveMatchmakerParty(ticket.partyId, ticket.ticket);
        if (!removed.ok()) GlobalLogger::Log("RemoveMatchMakerParty: " + removed.error.ToString());
    }
}

Task<std::string> NakamaManager::GetMmrDataConfigJson() {
    if (!socket) throw NakamaException(NakamaError::Disconnected("no socket"));
    std::shared_ptr<NakamaSocket> calling = socket;
    auto reply = co_await calling->Rpc("mmr_config_get");
    co_return std::move(reply).ValueOrThrow().payload;
}

// The text is parsed into a local first, so a failed request or malformed reply throws and leaves
// the earlier data in place.
Task<void> NakamaManager::GetMmrDataConfig() {
    std::weak_ptr<int> alive = matchLife;
    std::string text = co_await GetMmrDataConfigJson();
    ArenaMMRData parsed = MmrDataConfigJson(text);
    if (!alive.expired()) ArenaMmrData = std::move(parsed);
}

Task<std::vector<int32_t>> NakamaManager::GetMmrWinRate(std::string arenaName) {
    if (!socket) throw NakamaException(NakamaError::Disconnected("no socket"));
    std::shared_ptr<NakamaSocket> calling = socket;
    // For arena 2_8_0 the payload is {"arena_type":"2_8_0"}. Errors are thrown to SoloSearch,
    // which logs them and gives up.
    const std::string payload = nlohmann::json{{"arena_type", arenaName}}.dump();
    auto reply = co_await calling->Rpc("mmr_get_win_rate", payload);
    co_return RecentResultsJson(std::move(reply).ValueOrThrow().payload);
}

void NakamaManager::SocketOnReceivedMatchmakerMatched(const MatchmakerMatched& matched) {
    GlobalLogger::Log("SocketOnReceivedMatchmakerMatched " +
                      nlohmann::ordered_json{{"ticket", matched.ticket},
                                             {"match_id", matched.matchId},
                                             {"users", matched.users.size()}}
                          .dump());
    // Stops the pending switch, which would otherwise place a plain ticket after a match was
    // already found. The solo ticket itself stays stored until the join succeeds, so a new solo
    // search does not start in between.
    if (matchMakingDelayCancellationToken) {
        auto handle = std::move(matchMakingDelayCancellationToken);
        matchMakingDelayCancellationToken.reset();
        handle->Cancel();
    }
    if (eventBroker && eventBroker->SocketOnReceivedMatchmakerMatched.HasListeners()) {
        eventBroker->SocketOnReceivedMatchmakerMatched.Raise(matched);
    }
}
