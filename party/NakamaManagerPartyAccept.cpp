// Accepting a party invitation from its toast: the arena's fee, the join, and the lobby as a
// member, or the failure's dialog whose retry runs the whole sequence again.
#include <utility>

#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "party/PartyLobbyOpening.h"
#include "party/PartyInviteRules.h"
#include "server/NakamaManager.h"

namespace {

// Checks before it joins: an unknown arena or an unpayable fee ends it silently, too small a
// balance leads to the shop, and the join comes last. The manager stays locked for the whole run,
// so it cannot go away between the steps.
Task<void> AcceptPartyInvite(std::weak_ptr<NakamaManager> weak, PartyInviteData data) {
    auto nakama = weak.lock();
    if (!nakama) co_return;
    auto arena = nakama->arenaItemDictionary.find(data.ArenaName);
    if (arena == nakama->arenaItemDictionary.end()) co_return;
    auto* coordinator = ClientCoordinator::Instance();
    switch (CheckPartyInviteFee(arena->second, *nakama->Wallet)) {
        case PartyInviteFee::Unpayable:
            co_return;
        case PartyInviteFee::Short:
            if (coordinator) {
                coordinator->CloseAllPopup();
                coordinator->LandMainScreenOn(MainScreenTab::Shop);
            }
            co_return;
        case PartyInviteFee::Enough:
            break;
    }
    if (!nakama->IsSocketConnected()) co_return;
    // Copied because the dictionary may change while the join is awaited, which could leave the
    // iterator dangling.
    const ArenaItem chosen = arena->second;
    auto joining = nakama->JoinParty(data.partyId);
    const JoinPartyStatus status = co_await std::move(joining);
    // Asked for again, as the coordinator may have gone during the join.
    coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    if (status == JoinPartyStatus::Ok) {
        auto opening = OpenPartyLobbyAsMember(weak, chosen);
        co_await std::move(opening);
        co_return;
    }
    auto* failed = coordinator->OpenPopup<Popup_ConnectionFailed>(true);
    if (!failed) co_return;
    // The retry keeps the manager weakly, since the dialog may outlive it, and starts from the fee
    // check again because the wallet may have changed.
    failed->SetupHandleParty(JoinPartyFailureMessage(status), [weak, data] {
        if (auto again = weak.lock()) again->OnAcceptPartyInvite(data);
    });
}

}  // namespace

void NakamaManager::OnAcceptPartyInvite(PartyInviteData data) {
    GlobalLogger::Log("OnAcceptPartyInvite " + data.partyId + " " + data.ArenaName);
    FireAndForget(AcceptPartyInvite(weak_from_this(), std::move(data)));
}
