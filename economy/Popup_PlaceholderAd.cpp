/*
 * Present opens the dialog and hands it the showing, Setup announces the opening and starts the
 * countdown, and Close or destruction reports the outcome through Report.
 */
#include "economy/Popup_PlaceholderAd.h"

#include <string>
#include <utility>

#include "engine/ui/Text.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/ui/EditorFields.h"

void Popup_PlaceholderAd::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"countdownText", countdownText.Get() != nullptr},
                                     {"statusText", statusText.Get() != nullptr},
                                     {"collectButton", collectButton.Get() != nullptr}});
#endif
}

bool Popup_PlaceholderAd::Present(DesktopAdPlayer::Showing showing) {
    auto* coordinator = ClientCoordinator::Instance();
    auto* ad = coordinator ? coordinator->OpenPopup<Popup_PlaceholderAd>(true) : nullptr;
    // On false the showing is dropped with neither callback called, so the caller must handle that
    // case.
    if (!ad) return false;
    ad->Setup(std::move(showing));
    return true;
}

void Popup_PlaceholderAd::Setup(DesktopAdPlayer::Showing ad) {
    showing = std::move(ad);
    InitCanvas("Popup");
    PlayPopupAnimation();
    GlobalLogger::Log("Placeholder ad shown for " + showing.network + " " + showing.placementId);
    if (showing.onOpened) showing.onOpened();
    FireAndForget(StartTask([self = WeakRef(this)] { return Countdown(self); }));
}

Task<void> Popup_PlaceholderAd::Countdown(WeakRef<Popup_PlaceholderAd> self) {
    // With kSeconds at 5 the text runs 5, 4, 3, 2, 1, one second each. The dialog can go during a
    // wait, hence the test after it.
    for (int left = kSeconds; left > 0; --left) {
        if (auto* text = self->countdownText.Get()) text->text = GameExtensions::ToFixFarsi(std::to_string(left), false, true);
        co_await DelayRealtime(1);
        if (!self) co_return;
    }
    // Set before the collect button appears, so closing through that button reports true.
    self->watchedToEnd = true;
    if (auto* text = self->countdownText.Get()) {
        if (auto* ring = text->GetGameObject().Parent()) ring->SetActive(false);
    }
    if (auto* text = self->statusText.Get()) text->text = "تبلیغ تمام شد؛ جایزه‌ات آماده است!";
    if (auto* collect = self->collectButton.Get()) collect->SetActive(true);
}

void Popup_PlaceholderAd::Report() {
    if (reported) return;
    // The flag is set and the callback moved out before the call, so a callback that leads back
    // here reports nothing more.
    reported = true;
    auto closed = std::move(showing.onClosed);
    showing.onClosed = nullptr;
    if (closed) closed(watchedToEnd);
}

void Popup_PlaceholderAd::Close() {
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("BUTTON");
    Popup::Close();
    Report();
}

// Covers a dialog taken down without Close; after a normal close the flag makes this do nothing.
void Popup_PlaceholderAd::OnDestroyed() { Report(); }
