/*
 * Fills and runs the dialog for a failed connection. Each set-up first calls Show, which picks the
 * visible view, and then Bind, which gives the two buttons their callbacks. The retry and offline
 * handlers close the dialog before they act on the coordinator, so the screens that follow are
 * opened by free coroutines that hold only a weak reference to the coordinator and nothing of the
 * dialog.
 */
#include "framework/dialogs/Popup_ConnectionFailed.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/ClientWiring.h"
#include "framework/audio/DialogSound.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/IGameServer.h"

namespace {

// Not tied to the dialog, which is gone by then: the login screen replaces the top screen.
Task<void> ReopenLoginLater(WeakRef<ClientCoordinator> coordinator) {
    co_await Delay(Popup_ConnectionFailed::kLoginDelaySeconds);
    // Read after the delay, as the coordinator may go away during the wait; if it or the hook is
    // missing, the task ends quietly.
    const auto& openLogin = ClientWiring::Shared().openLogin;
    if (!coordinator || !openLogin) co_return;
    co_await openLogin(coordinator);
}

Task<void> OpenMainOffline(WeakRef<ClientCoordinator> coordinator) {
    if (!coordinator) co_return;
    auto opening = coordinator->OpenMainScreen({.offline = true});
    (void)co_await std::move(opening);
}

Task<void> OpenOfflineOptions(WeakRef<ClientCoordinator> coordinator) {
    const auto& open = ClientWiring::Shared().openOfflineOptions;
    if (!coordinator || !open) co_return;
    co_await open(coordinator);
}

void CloseServerSocket() {
    if (auto server = IGameServer::Find()) server->CloseSocket();
}

}  // namespace

void Popup_ConnectionFailed::Show(const std::string& title, bool noInternet, const std::string& message) {
    GlobalLogger::Log("CONNECTION FAILED");
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    SetTitle(GameExtensions::ToFixFarsi(title, false, true));
    // Exactly one view is switched on, so the message is only written when the error view is the
    // one shown.
    if (auto* view = connectionFailedGameObject.Get()) view->SetActive(noInternet);
    if (auto* view = otherStateGameObject.Get()) view->SetActive(!noInternet);
    if (!noInternet) {
        if (auto* text = messageText.Get()) text->text = GameExtensions::ToFixFarsi(message, false, true);
    }
}

// The callbacks are moved into the buttons; if a button's reference is empty, its callback is
// simply dropped.
void Popup_ConnectionFailed::Bind(std::function<void()> onConnect, std::function<void()> onOther) {
    // A dialog set up again answers each tap once.
    if (auto* button = connectButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(onConnect));
    }
    if (auto* button = offlineButton.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener(std::move(onOther));
    }
}

void Popup_ConnectionFailed::Setup() {
    Show("عدم دسترسی به اینترنت!", true, "");
    // The button keeps the callback, so the dialog is captured weakly and a tap after its release
    // does nothing.
    auto self = WeakRef(this);
    Bind([self] { if (self) self->OnTryOnlineButton(); }, [self] { if (self) self->OnOfflineButton(); });
}

void Popup_ConnectionFailed::SetupHandleNakama(const std::string& message) {
    Show("خطا!", false, message);
    auto self = WeakRef(this);
    Bind([self] { if (self) self->OnTryOnlineButton(); }, [self] { if (self) self->OnOfflineButton(); });
}

void Popup_ConnectionFailed::SetupHandleParty(const std::string& message, std::function<void()> action) {
    Show("خطا!", false, message);
    // Here the second button only cancels, so its offline label is replaced.
    if (auto* label = offlineButtonText.Get()) label->text = GameExtensions::ToFixFarsi("انصراف", false, true);
    auto self = WeakRef(this);
    Bind(
        [self, action = std::move(action)] {
            if (!self) return;
            PlayDialogSound("BUTTON");
            // The retry leaves without the closing sound; the caller's action runs after it.
            self->Popup::Close();
            if (action) action();
        },
        [self] { if (self) self->Close(); });
}

void Popup_ConnectionFailed::OnTryOnlineButton() {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    Close();
    if (!coordinator) return;
    // The task waits kLoginDelaySeconds first, so the socket close and the switch to Online below
    // come before the login opens.
    FireAndForget(ReopenLoginLater(WeakRef(coordinator)));
    if (coordinator->IsPanelGameUp) CloseServerSocket();
    coordinator->SwitchClientState(PemtarClientState::Online);
}

void Popup_ConnectionFailed::OnOfflineButton() {
    PlayDialogSound("BUTTON");
    auto* coordinator = ClientCoordinator::Instance();
    Close();
    if (!coordinator) return;
    coordinator->SwitchClientState(PemtarClientState::Offline);
    // The socket is closed only for a game panel other than the online one: with Panel_OnlineGame
    // up it stays open, and with no game panel up it is left alone too.
    if (coordinator->IsPanelGameUp && !coordinator->GetIfPanelIsUpByName("Panel_OnlineGame", 1).first) {
        CloseServerSocket();
    }
    // With the main screen already up only the options are opened; otherwise the main screen
    // itself is opened in offline mode.
    if (coordinator->MainScreenIsUp()) {
        FireAndForget(OpenOfflineOptions(WeakRef(coordinator)));
    } else {
        FireAndForget(OpenMainOffline(WeakRef(coordinator)));
    }
}

void Popup_ConnectionFailed::Close() {
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
