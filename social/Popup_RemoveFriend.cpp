/*
 * Carries out the answer to the remove-friend question. Setup stores the player, Yes starts one
 * asynchronous removal, and its outcome either closes all popups or lets Yes be tapped again. The
 * removal holds the dialog only weakly, so it can outlast it.
 */
#include "social/Popup_RemoveFriend.h"

#include <exception>
#include <utility>

#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"

void Popup_RemoveFriend::Setup(const std::string& userId) {
    userID = userId;
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_RemoveFriend::OnYesButton() {
    PlayDialogSound("BUTTON");
    if (removing) return;  // one removal at a time; the dialogs go when it is done
    removing = true;
    // The id is copied into the task, so the removal does not read the dialog's field later.
    FireAndForget(StartTask([self = WeakRef(this), id = userID] { return RemoveFriend(self, id); }));
}

// A refused or failed removal leaves every dialog open and the friendship as it was.
Task<void> Popup_RemoveFriend::RemoveFriend(WeakRef<Popup_RemoveFriend> self, std::string userId) {
    try {
        auto nakama = ServiceLocator::TryFind<NakamaManager>();
        if (!nakama) throw std::runtime_error("no game server");
        auto removing = nakama->RemoveFriendByUserId(std::move(userId));
        // Gives up this coroutine's own hold on the manager before the wait; only the started task
        // is kept.
        nakama.reset();
        co_await std::move(removing);
    } catch (const std::exception& error) {
        GlobalLogger::LogError(std::string("Popup_RemoveFriend: the friend was not removed: ") + error.what());
        if (self) self->removing = false;
        co_return;
    }
    // If the dialog went during the wait, the remaining popups are left open.
    if (!self) co_return;
    if (auto* coordinator = ClientCoordinator::Instance()) coordinator->CloseAllPopup();
}

void Popup_RemoveFriend::OnNoButton() { Close(); }

void Popup_RemoveFriend::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
