/*
 * Asks whether to leave and, on yes, runs a coroutine that closes the party, opens the main screen
 * and then closes the dialog, in that order.
 */
#include "party/Popup_PartyExit.h"

#include "engine/GameObject.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"

Popup_PartyExit::Popup_PartyExit() : nakamaManager(ServiceLocator::TryFind<NakamaManager>()) {}

void Popup_PartyExit::Setup(bool isLeader) {
    PlayDialogSound("POP");
    if (auto* leader = leaderMessage.Get()) leader->SetActive(isLeader);
    if (auto* member = memberMessage.Get()) member->SetActive(!isLeader);
    PlayPopupAnimation();
}

void Popup_PartyExit::LeavePartyButton() {
    PlayDialogSound("BUTTON");
    FireAndForget(LeaveParty());
}

Task<void> Popup_PartyExit::LeaveParty() {
    // Taken before the first wait: the dialog may be destroyed while the coroutine is suspended,
    // so it is checked before going on.
    auto self = WeakRef(this);
    // The local copy keeps the manager alive during the wait, even if the dialog and its own
    // pointer go.
    if (std::shared_ptr<NakamaManager> nakama = nakamaManager) {
        auto closing = nakama->CloseParty();
        co_await std::move(closing);
    }
    if (!self) co_return;
    if (auto* navigator = ClientCoordinator::Instance()) {
        auto home = navigator->OpenMainScreen();
        (void)co_await std::move(home);
    }
    if (self) self->Close();
}

void Popup_PartyExit::ContinueButton() {
    PlayDialogSound("BUTTON");
    Close();
}

void Popup_PartyExit::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    Popup::Close();
}
