/*
 * Keeps the installed presenter and the last connectivity verdict in function-local statics, which
 * the desktop networks consult through CanServe before they promise or show an ad. Their answers
 * go out through Later.
 */
#include "sdk/ads/DesktopAdPlayer.h"

#include <utility>

#include "engine/MainLoop.h"
#include "engine/storage/StoredSettings.h"

namespace {
DesktopAdPlayer::Presenter& InstalledPresenter() {
    static DesktopAdPlayer::Presenter presenter;
    return presenter;
}
bool& LastReachable() {
    static bool reachable = true;
    return reachable;
}
}  // namespace

void DesktopAdPlayer::InstallPresenter(Presenter presenter) { InstalledPresenter() = std::move(presenter); }

bool DesktopAdPlayer::Show(Showing showing) {
    auto& presenter = InstalledPresenter();
    // With no presenter installed this gives false without calling anything, the same result as a
    // presenter that declines.
    return presenter && presenter(std::move(showing));
}

bool DesktopAdPlayer::AdsSwitchedOn() { return StoredSettings::Shared().GetInt(kAdsEnabledKey, 1) != 0; }

void DesktopAdPlayer::SetReachable(bool reachable) { LastReachable() = reachable; }

bool DesktopAdPlayer::Reachable() { return LastReachable(); }

bool DesktopAdPlayer::CanServe() { return InstalledPresenter() && AdsSwitchedOn() && Reachable(); }

void DesktopAdPlayer::Later(std::function<void()> work) {
    if (auto* loop = MainLoop::Current()) {
        loop->AtNextFrame(std::move(work));
    } else if (work) {
        // Without a loop the work runs inside the caller's own call, and an empty function is
        // skipped because calling it would throw.
        work();
    }
}
