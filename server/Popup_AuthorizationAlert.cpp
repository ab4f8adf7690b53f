/*
 * Fills in one dialog that has two forms and, for a ban, runs the clock that ends it. Setup picks
 * the form, switches the matching objects on or off and gives the single button its action: close
 * for a warning, quit for a ban. The ban form then starts Countdown, which rewrites the timer text
 * once a second and hands over to RetryAuthenticate when the time is up. The button and the
 * countdown hold the dialog weakly, because it can go away while they wait.
 */
#include "server/Popup_AuthorizationAlert.h"

#include <cstdio>
#include <utility>

#include "engine/Application.h"
#include "engine/MainLoop.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"

namespace {

constexpr double kStepSeconds = 1;

void Show(const WeakRef<GameObject>& object, bool shown) {
    if (auto* go = object.Get()) go->SetActive(shown);
}

}  // namespace

Popup_AuthorizationAlert::Popup_AuthorizationAlert()
    : nakamaManager(ServiceLocator::TryFind<NakamaManager>()), biManager(ServiceLocator::TryFind<BIManager>()) {}

std::string Popup_AuthorizationAlert::FormatRemaining(int64_t seconds) {
    // A ban that is already over gives a negative difference, and the remainders below would then
    // be negative too.
    if (seconds < 0) seconds = 0;
    char buffer[64];
    // The smallest unit comes first: 93784 seconds is 1 day, 2 hours, 3 minutes and 4 seconds, and
    // gives "04:03:02:01". Days have no upper limit, so that last part can grow past two digits.
    std::snprintf(buffer, sizeof buffer, "%02lld:%02lld:%02lld:%02lld", static_cast<long long>(seconds % 60),
                  static_cast<long long>(seconds / 60 % 60), static_cast<long long>(seconds / 3600 % 24),
                  static_cast<long long>(seconds / 86400));
    return buffer;
}

void Popup_AuthorizationAlert::SetButton(std::function<void()> action) {
    auto* tap = button.Get();
    if (!tap) return;
    // Old actions go first, so a dialog set up twice does not run two of them on one tap.
    tap->onClick.RemoveAllListeners();
    tap->onClick.AddListener([action = std::move(action)] {
        PlayDialogSound("BUTTON");
        action();
    });
}

void Popup_AuthorizationAlert::Setup(bool banned) {
    PlayDialogSound("POP");
    InitCanvas("Popup");
    PlayPopupAnimation();
    const auto self = nakamaManager ? nakamaManager->selfNakamaUserData : nullptr;
    if (auto* title = messageTitle.Get()) title->text = "کاربر عزیز " + (self ? self->DisplayName.value_or("") : std::string());
    auto weak = WeakRef(this);
    if (!banned) {
        // The timer's holder goes with its text.
        if (auto* timer = timerText.Get()) {
            // Without a parent object the text's own object is hidden instead.
            auto* holder = timer->GetGameObject().Parent();
            (holder ? *holder : timer->GetGameObject()).SetActive(false);
        }
        if (auto* label = buttonText.Get()) label->text = "متوجه شدم";
        Show(banMessage, false);
        Show(warningMessage, true);
        Show(banBanner, false);
        Show(warningBanner, true);
        if (biManager) biManager->GameAnalyticsDesign("Authorization", "WarningShown");
        SetButton([weak] {
            if (weak) weak->Close();
        });
        return;
    }
    Show(warningMessage, false);
    Show(banBanner, true);
    Show(warningBanner, false);
    Show(banFinishedMessage, false);
    Show(banMessage, true);
    if (auto* label = buttonText.Get()) label->text = "خروج از بازی";
    if (biManager) biManager->GameAnalyticsDesign("Authorization", "BanShown");
    SetButton([weak] {
        if (weak) weak->Quit();
    });
    // Counted from the server time the login read; the phone's clock plays no part.
    int64_t remaining = 0;
    // Without the manager or the user data, remaining stays 0, and the countdown goes to the login
    // after a single second.
    if (self && nakamaManager) {
        remaining = self->UnbanDateTime.ToUnixSeconds() - nakamaManager->ServerTime.second.ToUnixSeconds();
    }
    GlobalLogger::Log("remaingTime: " + FormatRemaining(remaining));
    FireAndForget(StartTask([weak, remaining] { return weak ? weak->Countdown(remaining) : CompletedTask(); }));
}

Task<void> Popup_AuthorizationAlert::Countdown(int64_t remainingSeconds) {
    auto self = WeakRef(this);
    // Each value stays up for one second, zero included: a start of 2 shows 2, 1 and 0, and the
    // login begins after three seconds.
    while (remainingSeconds > 0) {
        if (auto* timer = self->timerText.Get()) timer->text = FormatRemaining(remainingSeconds);
        co_await DelayRealtime(kStepSeconds);
        // The dialog may have been destroyed during the wait, so the weak reference is asked
        // before any member is touched again.
        if (!self) co_return;
        --remainingSeconds;
    }
    if (auto* timer = self->timerText.Get()) timer->text = FormatRemaining(0);
    co_await DelayRealtime(kStepSeconds);
    if (!self) co_return;
    self->RetryAuthenticate();
}

void Popup_AuthorizationAlert::Quit() {
    // The quit is announced before the loop is told to stop.
    Application::Shared().NotifyQuitting();
    if (auto* loop = MainLoop::Current()) loop->Quit();
}

void Popup_AuthorizationAlert::RetryAuthenticate() {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) return;
    coordinator->CloseAllPopup();
    auto* login = coordinator->OpenPanel<Panel_Authenticate>(false);
    // The login outlives this dialog, which the close above has released.
    login->StartSetup();
}

void Popup_AuthorizationAlert::Close() {
    // A second call returns here, so the sounds and the base close run once.
    if (IsCloseCalled) return;
    IsCloseCalled = true;
    PlayDialogSound("OUT");
    PlayDialogSound("BUTTON");
    Popup::Close();
}
