/*
 * Polls until the member table has caught up with the party, then opens the lobby panel and sets
 * it up in the member role.
 */
#include "party/PartyLobbyOpening.h"

#include <utility>

#include "framework/core/ClientCoordinator.h"
#include "party/Panel_Party.h"
#include "server/NakamaManager.h"

Task<Panel_Party*> OpenPartyLobbyAsMember(std::weak_ptr<NakamaManager> weak, ArenaItem arena) {
    // At most 100 rounds of 0.05 seconds, which gives the five-second limit.
    for (int i = 0; i < 100; ++i) {
        auto waiting = weak.lock();
        if (!waiting) co_return nullptr;
        // With three presences the table needs at least three entries.
        if (waiting->currentParty && waiting->partyPlayerDictionary.Count() >= waiting->currentParty->presences.size()) {
            break;
        }
        // Released before the delay so that waiting does not keep the manager alive.
        waiting.reset();
        co_await Delay(0.05);
    }
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return nullptr;
    auto opening = coordinator->OpenPanelAsync<Panel_Party>();
    Panel_Party* lobby = co_await std::move(opening);
    if (lobby) lobby->Setup(MatchmakerData(std::move(arena)), PartyMemberState::Member, PartyState::Party);
    co_return lobby;
}
