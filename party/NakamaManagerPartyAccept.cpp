// Accepting a party invitation from its toast: the arena's fee, the join, and the lobby as a
// member, or the failure's dialog whose retry runs the whole sequence again.
#include <utility>

#include "framework/ClientCoordinator.h"
#include "framework/GlobalLogger.h"
#include "framework/Panel_Main.h"
#include "framework/Popup_ConnectionFailed.h"
#include "party/Panel_Party.h"
#include "party/PartyInviteRules.h"
#include "server/NakamaManager.h"

namespace {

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
                auto [up, main] = coordinator->GetIfPanelIsUp<Panel_Main>(1);
                if (up && main) main->OpenShopButtonClick_WithoutBack();
            }
            co_return;
        case PartyInviteFee::Enough:
            break;
    }
    if (!nakama->IsSocketConnected()) co_return;
    const ArenaItem chosen = arena->second;
    auto joining = nakama->JoinParty(data.partyId);
    const JoinPartyStatus status = co_await std::move(joining);
    coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    if (status == JoinPartyStatus::Ok) {
        // The join's reply comes before the party's own event has been read (its members'
        // profiles are fetched one by one): the lobby opens once the member table is whole, or
        // after five seconds with what there is.
        for (int i = 0; i < 100; ++i) {
            auto waiting = weak.lock();
            if (!waiting) co_return;
            if (waiting->currentParty &&
                waiting->partyPlayerDictionary.Count() >= waiting->currentParty->presences.size()) {
                break;
            }
            waiting.reset();
            co_await Delay(0.05);
        }
        coordinator = ClientCoordinator::Instance();
        if (!coordinator) co_return;
        auto opening = coordinator->OpenPanelAsync<Panel_Party>();
        Panel_Party* lobby = co_await std::move(opening);
        if (lobby) lobby->Setup(MatchmakerData(chosen), PartyMemberState::Member, PartyState::Party);
        co_return;
    }
    auto* failed = coordinator->OpenPopup<Popup_ConnectionFailed>(true);
    if (!failed) co_return;
    failed->SetupHandleParty(JoinPartyFailureMessage(status), [weak, data] {
        if (auto again = weak.lock()) again->OnAcceptPartyInvite(data);
    });
}

}  // namespace

void NakamaManager::OnAcceptPartyInvite(PartyInviteData data) {
    GlobalLogger::Log("OnAcceptPartyInvite " + data.partyId + " " + data.ArenaName);
    FireAndForget(AcceptPartyInvite(weak_from_this(), std::move(data)));
}
