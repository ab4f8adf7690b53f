/*
 * Runs the rating prompt. Tapped stars go through SetStar into `rate`, and submit branches on it:
 * a hint for none, thanks for a low rating, or a delayed store page for a high one. The delayed
 * step holds the prompt weakly, because it may be closed during the wait.
 */
#include "framework/dialogs/Popup_RateUs.h"

#include <algorithm>

#include "engine/Console.h"
#include "engine/MainLoop.h"
#include "engine/storage/StoredSettings.h"
#include "engine/ui/Image.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/audio/DialogSound.h"
#include "framework/platform/PlatformServices.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/platform/StorePages.h"

namespace {

constexpr double kNoteSeconds = 2;

void ShowNote(bool keepLast, const std::string& message) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    // `keepLast` decides whether the prompt stays under the note (the hint) or gives way to it
    // (the thanks).
    if (auto* note = coordinator->OpenPopup<Popup_Message>(keepLast)) note->Setup("Popup", kNoteSeconds, "", message);
}

}  // namespace

void Popup_RateUs::Setup(std::function<void()> action) {
    closeAction = std::move(action);
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
}

void Popup_RateUs::SetStar(int rating) {
    // With five stars, 7 becomes 5 and -1 becomes 0, so `rate` never exceeds the pictures
    // available.
    rate = std::clamp(rating, 0, static_cast<int>(stars.size()));
    for (int i = 0; i < static_cast<int>(stars.size()); ++i) {
        // For a rate of 3, indices 0, 1 and 2 are full and the rest empty.
        if (auto* star = stars[i].Get()) star->sprite = i < rate ? fullStar : emptyStar;
    }
}

void Popup_RateUs::submit() {
    PlayDialogSound("TAP");
    if (rate == 0) {
        ShowNote(true, "روی ستاره ها بزن تا به ما امتیاز بدی");
        return;
    }
    if (rate <= 3) {
        ShowNote(false, "تشکر");
        return;
    }
    // One store page per prompt, however often submit is tapped in the half second.
    if (storePageScheduled) return;
    storePageScheduled = true;
    auto* loop = MainLoop::Current();
    if (!loop) return;
    loop->Schedule(kStorePageDelaySeconds, TimeKind::Game, [self = WeakRef(this)] {
        // Static, so it runs even if the prompt is already gone; only the thanks depend on it.
        OpenRateUsPanel();
        // The thanks take the prompt's place while it is still there.
        if (self) ShowNote(false, "تشکر");
    });
}

void Popup_RateUs::OpenRateUsPanel() {
    if (auto intent = StorePages::RatingIntent(StorePages::BuildMarket())) {
        auto& apps = PlatformServices::Shared().externalApps;
        // A missing app service and a failed start are handled alike, with a log line.
        if (!apps || !apps->StartActivity(*intent)) Console::Info("bazaar or myket nasb nist!");
    }
    auto& settings = StoredSettings::Shared();
    // Stored whichever way the branch above went, then saved at once.
    settings.SetInt(kPlayerRatedKey, 1);
    settings.Save();
}

void Popup_RateUs::Close() {
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
