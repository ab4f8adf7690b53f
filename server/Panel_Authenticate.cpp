#include "server/Panel_Authenticate.h"

#include <utility>

#include "engine/MainLoop.h"
#include "engine/storage/StoredSettings.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/platform/FirebaseManager.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/IGameServer.h"
#include "framework/network/InternetChecker.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/platform/PlatformServices.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/dialogs/Popup_ConnectionFailed.h"
#include "framework/dialogs/Popup_Message.h"
#include "framework/dialogs/Popup_UpdateNotice.h"
#include "framework/core/ServiceLocator.h"
#include "sdk/nakama/HttpTransport.h"
#include "server/DeploymentSettings.h"
#include "server/GameConfigurationManager.h"
#include "server/NakamaManager.h"
#include "server/OnlineServicesConfig.h"
#include "server/Popup_AuthorizationAlert.h"
#include "server/Popup_TOS.h"

namespace {

constexpr double kSoftUpdateDelaySeconds = 0.1;
constexpr float kRejoinMessageSeconds = 3;

// Both attribution services hear the same names.
void TrackAttribution(BIManager* bi, const std::string& name) {
    if (!bi) return;
    bi->TrackAdTraceEvent(name);
    bi->TrackMetrixEvent(name);
}

// The default text also covers an OK result that opened no match, because the caller uses this
// function for every rejoin that did not end in a match screen.
std::string RejoinFailureText(MatchJoinAttemptErrorType result) {
    switch (result) {
        case MatchJoinAttemptErrorType::MatchClosed: return "بازی قبلیت تمام شده!";
        case MatchJoinAttemptErrorType::InsufficientHealth: return "به دلیل نداشتن قلب امکان برگشت به بازی نیست!";
        default: return "برگشت به بازی موفق آمیز نبود!";
    }
}

// The main screen in place of the login, set up without waiting. Runs outside the login
// screen's own tasks: the opening releases that screen.
Task<void> OpenMain(WeakRef<ClientCoordinator> coordinator, std::optional<std::string> rejoinFailure) {
    if (!coordinator) co_return;
    auto opening = coordinator->OpenMainScreen({.awaitSetUp = false});
    const bool opened = co_await std::move(opening);
    if (!coordinator || !opened) co_return;
    // The login ends with a reply handled between frames: the main screen is drawn at once
    // rather than at the next frame's paced time.
    if (auto* loop = MainLoop::Current()) loop->RequestEarlyFrame();
    if (!rejoinFailure) co_return;
    coordinator->OpenPopup<Popup_Message>(true)->Setup("Popup", kRejoinMessageSeconds, "خطا!", *rejoinFailure,
                                                       [](Popup_Message*) {});
}

Task<void> ShowSoftUpdateLater(WeakRef<ClientCoordinator> coordinator) {
    co_await Delay(kSoftUpdateDelaySeconds);
    if (!coordinator) co_return;
    coordinator->OpenPopup<Popup_UpdateNotice>(false)->Setup(UpdateNoticeType::Soft, [] {});
}

}  // namespace

Panel_Authenticate::Panel_Authenticate()
    : biManager(ServiceLocator::TryFind<BIManager>()), nakamaManager(ServiceLocator::TryFind<NakamaManager>()),
      transport(std::make_unique<HttpTransport>()) {
    // Going back from the login would open the main screen with no session: the back key leaves
    // the login to its attempt.
    IsEscapeButtonEnabled = false;
}

Panel_Authenticate::~Panel_Authenticate() {
    // A document fetch still under way ends as its transport goes and resumes the set-up at
    // once, while this screen is half gone: the set-up must see that and stop.
    closing = true;
    // Reset here rather than left to member destruction, so that a Setup resumed by it still finds
    // the other members alive when it reads closing.
    transport.reset();
}

// One set of hooks is shared by all login screens and outlives each of them. The reference is
// writable, which is how the hooks get installed; an empty hook is skipped where it would be
// called.
Panel_Authenticate::Hooks& Panel_Authenticate::Sections() {
    static Hooks hooks;
    return hooks;
}

// The request uses this screen's own transport, which ties the fetch to the screen's lifetime.
Task<std::optional<std::string>> Panel_Authenticate::GetOnlineServices() {
    return GameExtensions::GetRequest(DeploymentSettings::Shared().OnlineServicesUrl(),
                                      OnlineServicesConfig::kFetchTimeoutSeconds, *transport);
}

void Panel_Authenticate::StartSetup() {
    // The screen is looked up again when the task starts. If it is gone by then, an already
    // completed task stands in, so there is still something to await.
    FireAndForget(StartTask([self = WeakRef(this)] { return self ? self->Setup() : CompletedTask(); }));
}

Task<void> Panel_Authenticate::Setup() {
    auto self = WeakRef(this);
    auto& settings = StoredSettings::Shared();
    // The key is stored before the first-open events are sent, so a later run of Setup, such as a
    // retry, skips them and reports only the app opening.
    if (!settings.HasKey(kHasOpenedKey)) {
        settings.SetInt(kHasOpenedKey, 1);
        (void)settings.Save();  // a failed save is logged by the store
        TrackAttribution(biManager.get(), "first_app_open");
        if (biManager) {
            biManager->FirebaseCostumeEvent("first_open");
            biManager->OnboardingActionHappened(onboardingStates::DisplaySplash);
        }
    }
    TrackAttribution(biManager.get(), "app_open");
    if (biManager) biManager->FirebaseCostumeEvent(biManager->market == Market::Website ? "login_google_play" : "app_open");
    if (auto* overlay = loadingAnimation.Get()) overlay->EnableLoadingAnimation();

    auto fetching = GetOnlineServices();
    const std::optional<std::string> fetched = co_await std::move(fetching);
    // The weak reference alone is not enough: during the destructor the object can still be
    // reachable, and closing is what tells this coroutine to touch nothing more.
    if (!self || self->closing) co_return;
    auto* coordinator = ClientCoordinator::Instance();
    // Without a coordinator purchasing counts as available, so the time limit is not doubled.
    const bool hasPurchase = coordinator ? coordinator->hasPurchase : true;
    // A failed fetch becomes an empty text and so selects the built-in document. A document that
    // is present but invalid throws here, before any connection setting has changed.
    const OnlineServicesConfig config = OnlineServicesConfig::Build(fetched.value_or(""), hasPurchase).ValueOrThrow();
    if (!nakamaManager) throw std::logic_error("the login found no NakamaManager");
    // Set before the terms branch, because accepting the terms connects straight from the callback
    // and does not come back through here.
    nakamaManager->SetConnection(config.connection);
    if (auto configuration = ServiceLocator::TryFind<GameConfigurationManager>()) {
        configuration->PhotonAppSetting = config.voice;
    }

    if (!nakamaManager->IsTOSAgreed()) {
        if (!coordinator) co_return;
        // Nothing loads while the terms wait for the player: the overlay's spinner stops until
        // they are accepted (a still screen presents nothing).
        if (auto* overlay = loadingAnimation.Get()) overlay->DisableLoadingAnimation();
        auto* terms = coordinator->OpenPopup<Popup_TOS>(true);
        // The callback can run long after this coroutine has finished, so it holds its own weak
        // reference and starts the connection as a new task of the screen.
        terms->Setup(Popup_TOS::TOS_State::NotOptional, [self] {
            if (!self) return;
            if (auto* overlay = self->loadingAnimation.Get()) overlay->EnableLoadingAnimation();
            if (self->biManager) self->biManager->OnboardingActionHappened(onboardingStates::AcceptPrivacyTerms);
            FireAndForget(self->StartTask([self] { return self ? self->ConnectToNakama() : CompletedTask(); }));
        });
        // Setup completes with the dialog still open; awaiting it therefore does not mean that a
        // connection was tried.
        co_return;
    }
    auto connecting = self->ConnectToNakama();
    co_await std::move(connecting);
}

// The outcome is delivered through the handler, not by this task's completion, so a caller that
// needs it reads lastConnectStatus.
Task<void> Panel_Authenticate::ConnectToNakama() {
    if (!nakamaManager) co_return;
    // The handler reaches this screen only while it is up. The frame holds no facade: a facade
    // whose pending call leads back to a frame that holds it would never be freed.
    auto connecting = nakamaManager->Connect([self = WeakRef(this)](ConnectCompleteStatus status) {
        if (self) self->OnConnectComplete(status);
    });
    co_await std::move(connecting);
}

void Panel_Authenticate::OnConnectComplete(ConnectCompleteStatus status) {
    GlobalLogger::Log("NakamaManager Connect connectCompleteStatus : " + MemberName(status));
    // A second attempt while one runs is dropped: the running one reports for both.
    if (status == ConnectCompleteStatus::Connect_InProgress) return;
    // Recorded after the in-progress case has returned, so a dropped second attempt does not
    // overwrite the stored outcome.
    lastConnectStatus = status;
    if (status != ConnectCompleteStatus::OK) {
        NakamaProcessFail(status);
        return;
    }
    // Not a task of this screen: the sequence ends by opening the screen that replaces it.
    FireAndForget(StartOwned(CancellationToken::None(), [self = WeakRef(this)] {
        return self ? self->OnConnectedToServer() : CompletedTask();
    }));
    // The user id is passed on only after a successful connection, and only when Firebase is
    // initialized and the platform provides it.
    if (FirebaseManager::IsInitialized() && nakamaManager) {
        if (const auto& firebase = PlatformServices::Shared().firebase) {
            firebase->SetCustomKey("nakama_user_id", nakamaManager->NakamaUserId);
            firebase->SetUserId(nakamaManager->NakamaUserId);
        }
    }
}

// The spinner is hidden first, whatever the status. The time limit has its own view; other
// failures show a code of 100 plus the enum value, so a status with value 4 reads as 104.
// Renumbering the enum would change the codes players see.
void Panel_Authenticate::NakamaProcessFail(ConnectCompleteStatus status) {
    ProcessFail();
    auto* coordinator = ClientCoordinator::Instance();
    switch (status) {
        case ConnectCompleteStatus::OK:
            GlobalLogger::Log("NakamaProcessFail called with ok");
            return;
        case ConnectCompleteStatus::ConnectionDurationLimitTimeExceeded:
            if (coordinator) coordinator->OpenPopup<Popup_ConnectionFailed>(true)->Setup();
            return;
        default:
            if (coordinator) {
                coordinator->OpenPopup<Popup_ConnectionFailed>(true)->SetupHandleNakama(
                    "ارتباط با سرور بازی بر قرار نشد!\r\nکد خطا : " + std::to_string(100 + static_cast<int>(status)));
            }
            return;
    }
}

void Panel_Authenticate::ProcessFail() {
    if (auto* overlay = loadingAnimation.Get()) overlay->DisableLoadingAnimation();
}

// With lastVersion 50 and supportedVersion 40, version 50 returns false with no notice, 45 returns
// false and schedules the soft notice, and 39 shows the forced one and returns true. With no
// configuration the version counts as 0. A forced update returns true even when there is no
// coordinator to show the notice, so the login still stops.
bool Panel_Authenticate::CheckUpdateNotice(int lastVersion, int supportedVersion) {
    const auto configuration = ServiceLocator::TryFind<GameConfigurationManager>();
    const int version = configuration ? configuration->ApkVersionCode : 0;
    if (version >= lastVersion) return false;
    auto* coordinator = ClientCoordinator::Instance();
    if (version >= supportedVersion) {
        // Started without the screen's cancellation, because the login carries on and may replace
        // this screen before the delay is over.
        if (coordinator) FireAndForget(StartOwned(CancellationToken::None(), [ref = WeakRef(coordinator)] {
            return ShowSoftUpdateLater(ref);
        }));
        return false;
    }
    if (coordinator) coordinator->OpenPopup<Popup_UpdateNotice>(false)->Setup(UpdateNoticeType::Force, [] {});
    return true;
}

bool Panel_Authenticate::CheckBanTime(const NakamaUserData& userData, const DateTime& serverLocalTime) {
    // The minimum date means no ban, so it is ruled out before the times are compared.
    if (userData.UnbanDateTime.IsMinValue() || userData.UnbanDateTime.instant <= DateTime::MinValue().instant) {
        return false;
    }
    // The comparison is strict: a ban that ends exactly at the server's time is already over.
    return userData.UnbanDateTime.instant > serverLocalTime.instant;
}

Task<void> Panel_Authenticate::OnConnectedToServer() {
    auto self = WeakRef(this);
    // Held weakly and taken for each step only: a facade whose pending call leads back to a
    // frame that holds it would never be freed. Every task is named before it is awaited: g++ 12
    // destroys a temporary made inside a co_await expression twice.
    const std::weak_ptr<NakamaManager> facade = nakamaManager;
    auto* coordinator = ClientCoordinator::Instance();
    if (!nakamaManager || !coordinator) co_return;
    auto coordinatorRef = WeakRef(coordinator);
    TrackAttribution(biManager.get(), "app_load");
    // The client counts as online from here on, before the server time and the configuration have
    // arrived.
    coordinator->SwitchClientState(PemtarClientState::Online);

    // Server time and game configuration are awaited one after the other, since the checks below
    // read the time and the bundle versions from the manager.
    auto timing = nakamaManager->GetServerTime();
    co_await std::move(timing);
    if (!self) co_return;
    auto configuring = self->nakamaManager->GetGameConfig();
    co_await std::move(configuring);
    auto nakama = facade.lock();
    // All three are needed from here on: the screen for its own checks, the coordinator for
    // popups, and the manager for the loaded values. Losing any of them ends the login quietly.
    if (!self || !coordinatorRef || !nakama) co_return;

    if (auto* checker = coordinatorRef->GetGameObject().GetComponent<InternetChecker>()) {
        checker->SetDoCheck(nakama->IsPingActive);
    }
    if (nakama->IAPFallback) {
        if (const auto& fallBack = Sections().fallBackToZarinpal) fallBack(*coordinatorRef);
    }
    GlobalLogger::Log("OnConnectedToServer : nakamaManager.LastBundleVersion " + std::to_string(nakama->LastBundleVersion) +
                      ", nakamaManager.MinimumSupportedBundleVersion " +
                      std::to_string(nakama->MinimumSupportedBundleVersion));
    // The update check comes before the ban check, so a player who is both outdated and banned
    // sees the forced update. Either one ends the sequence before the bulk fetch.
    if (CheckUpdateNotice(nakama->LastBundleVersion, nakama->MinimumSupportedBundleVersion)) co_return;
    // Without a loaded profile the ban check is skipped and the login goes on.
    if (nakama->selfNakamaUserData && CheckBanTime(*nakama->selfNakamaUserData, nakama->ServerTime.second)) {
        coordinatorRef->OpenPopup<Popup_AuthorizationAlert>(true)->Setup(true);
        co_return;
    }

    // The call is made while the manager is held, and the strong reference is dropped before the
    // wait. The steps below repeat this pattern: lock, start, release, await, check again.
    auto fetching = nakama->FetchServerData();
    nakama.reset();
    co_await std::move(fetching);
    if (!self) co_return;
    // Runs after the bulk fetch has finished and before the friend steps, so the hook can rely on
    // that wait being over.
    if (const auto& afterServerData = Sections().afterServerData) afterServerData();
    const NakamaManager::FetchHooks hooks = NakamaManager::Fetchers();
    // The steps run strictly in this order, each finishing before the next begins. A fetcher that
    // is not installed is skipped, while a vanished manager or screen ends the login.
    for (const auto* step : {&hooks.FollowAllFriends, &hooks.JoinDirectChatAllMutualFriend}) {
        if (!*step) continue;
        nakama = facade.lock();
        if (!nakama) co_return;
        auto running = (*step)(*nakama);
        nakama.reset();
        co_await std::move(running);
        if (!self) co_return;
    }
    // Presence belongs to the friends' section, reached through the framework's interface.
    if (auto server = IGameServer::Find()) {
        auto reporting = server->UpdateSelfStatus(FriendStatus::Menu);
        server.reset();
        co_await std::move(reporting);
    }
    nakama = facade.lock();
    if (!self || !coordinatorRef || !nakama) co_return;
    // Not awaited, so a slow push-token update cannot hold up the main screen.
    FireAndForget(nakama->UpdateFcmToken());

    // A rejoin is tried only when a last match is stored and the fetcher is installed; otherwise
    // the stored data is left as it is and the main screen opens.
    if (PlayerPrefsData::LastMatchData() && hooks.TryRejoinMatch) {
        auto rejoining = hooks.TryRejoinMatch(*nakama);
        nakama.reset();
        const auto [result, match] = co_await std::move(rejoining);
        if (!self || !coordinatorRef) co_return;
        // Success needs an OK result, a match and an installed hook to open it. If one of them is
        // lacking, control falls through to the failure path below.
        if (result == MatchJoinAttemptErrorType::OK && match) {
            if (const auto& open = Sections().openRejoinedMatch) {
                auto opening = open(coordinatorRef, match->matchId);
                co_await std::move(opening);
                co_return;
            }
        }
        // Cleared before the main screen opens, so the next login does not try the same match
        // again. The stored data is not cleared here when the match opens.
        PlayerPrefsData::SetLastMatchData(std::nullopt);
        auto opening = OpenMain(coordinatorRef, RejoinFailureText(result));
        co_await std::move(opening);
        co_return;
    }
    // The last strong reference held by this frame is released before the final wait, as with the
    // earlier steps.
    nakama.reset();
    auto opening = OpenMain(coordinatorRef, std::nullopt);
    co_await std::move(opening);
}
