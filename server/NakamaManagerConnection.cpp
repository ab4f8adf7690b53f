// NakamaManager's connection core: the attempt (client, login session, account reads, socket),
// the socket's connected and closed handling, and the reaction to the connectivity probe.
#include <charconv>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>

#include "engine/Task.h"
#include "engine/storage/DeviceId.h"
#include "framework/analytics/BIManager.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/extensions/GameExtensions.h"
#include "framework/core/GlobalLogger.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/platform/SentryManager.h"
#include "framework/core/ServiceLocator.h"
#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/DeploymentSettings.h"
#include "server/NakamaManager.h"
#include "server/Panel_Authenticate.h"
#include "server/TransportPolicy.h"

namespace {

// Bounds only the socket's own connect step in Attempt, in seconds. ConnectionDurationLimit is
// checked separately against the stopwatch for the whole attempt, so a socket that connects within
// this time can still be closed for lateness.
constexpr double kSocketConnectTimeoutSeconds = 30;

// Replaces the first {0} only; a pattern without one comes back unchanged. "NakamaManager Connect
// Client : {0}" with "no host" gives "NakamaManager Connect Client : no host".
std::string WithArgument(std::string pattern, const std::string& argument) {
    if (auto at = pattern.find("{0}"); at != std::string::npos) pattern.replace(at, 3, argument);
    return pattern;
}

// Does nothing when no SentryManager is registered, so failure paths can call it without checking
// first.
void ReportError(const std::string& text) {
    if (auto sentry = ServiceLocator::TryFind<SentryManager>()) sentry->CaptureMessageError(text);
}

// Checks the data before anything is built from it. Each refusal is a std::invalid_argument, which
// Attempt turns into Client_Error. The scheme must match exactly, so "HTTPS" is refused; ports 1
// and 65535 pass, 0 and 65536 do not.
NakamaConnectionSettings SettingsFrom(const NakamaConnectionData& data) {
    if (data.Scheme != "http" && data.Scheme != "https") throw std::invalid_argument("unknown scheme " + data.Scheme);
    if (data.Host.empty()) throw std::invalid_argument("no host");
    if (data.Port <= 0 || data.Port > 65535) throw std::invalid_argument("port out of range");
    if (!TransportPolicy::Allows(data.Scheme, data.Host, "game server")) throw std::invalid_argument("plain http to another host");
    NakamaConnectionSettings settings;
    settings.scheme = data.Scheme;
    settings.host = data.Host;
    settings.port = data.Port;
    settings.serverKey = data.ServerKey;
    return settings;
}

// Takes the pointer by value so that the coroutine itself keeps the socket alive until Close has
// finished, even if the facade is dropped meanwhile. A null socket ends at once.
Task<void> CloseAndWait(std::shared_ptr<NakamaSocket> socket) {
    if (socket) co_await socket->Close();
}

}  // namespace

// True unless the whole name reads as a decimal int64_t. "12345" gives false. "12a" gives true
// because parsing stops at the a and ptr is not end; a number too large for int64_t gives true
// through ec, and so does an empty name.
bool NakamaManager::SessionNeedsRefresh(const std::string& username) {
    int64_t value = 0;
    const char* end = username.data() + username.size();
    auto [ptr, ec] = std::from_chars(username.data(), end, value);
    return username.empty() || ec != std::errc{} || ptr != end;
}

// Holds both subscriptions of one socket together, so that resetting the single pointer to it ends
// them both, as CloseAfterFailure does before closing.
struct NakamaManager::SocketHandlers {
    EventSubscription connected;
    EventSubscription closed;
};

// The coroutines of the connection; they hold the facade weakly.
struct NakamaManagerConnection {
    using Weak = std::weak_ptr<NakamaManager>;

    // Each failure path has to reach this: with IsInConnecting left true, every later Connect
    // would be refused with Connect_InProgress.
    static void ClearFlags(NakamaManager& self) {
        self.IsConnected = false;
        self.IsInConnecting = false;
    }

    // Step 7: the login session, made once per facade. Its save is begun here and checked by
    // Attempt before it reports success (CheckSessionSaved): the calls between overlap it.
    static Task<void> Authenticate(Weak weak, std::shared_ptr<NakamaClient> client) {
        auto logging = NakamaManager::LogIn(client);
        NakamaSession session = co_await std::move(logging);
        auto self = weak.lock();
        // When the facade went away during the login there is nobody to keep the session, so it is
        // dropped here.
        if (!self) co_return;
        // Read before the next line moves the session away. Attempt uses the flag later for the
        // initial wallet events.
        self->newAccount = session.Created();
        self->StartKeepingSession(std::move(session));
    }

    // The session's save, waited for; a session that could not be saved is given up, as it is
    // when authentication fails. Returns what went wrong, empty when it was saved.
    static std::string CheckSessionSaved(NakamaManager& self) {
        try {
            // Reports a failed save by throwing; the catch below turns that into text for the
            // caller.
            self.FinishKeepingSession();
            return {};
        } catch (const std::exception& e) {
            GlobalLogger::LogException(e);
            // With no session left, the next Attempt finds renew false and logs in through
            // Authenticate instead of renewing.
            self.session.reset();
            return e.what();
        }
    }

    // Step 8: the player's own account and account data. A server that no longer knows the
    // session or its account (restarted with an empty world) gets a new login and one more try.
    static Task<void> ReadAccount(Weak weak) {
        // At most two passes. If pass 0 fails with a lost session, it is renewed and both reads
        // run again, even when the first had succeeded; a lost session on pass 1 is rethrown.
        for (int attempt = 0;; ++attempt) {
            try {
                {
                    auto strong = weak.lock();
                    if (!strong) co_return;
                    auto reading = strong->GetSelfNakamaUserData();
                    // The strong reference is given up before waiting, so this coroutine does not
                    // keep the facade alive during the call. The same pattern recurs at the other
                    // waits here.
                    strong.reset();
                    co_await std::move(reading);
                }
                {
                    auto strong = weak.lock();
                    if (!strong) co_return;
                    auto reading = strong->GetCustomAccountData();
                    strong.reset();
                    co_await std::move(reading);
                }
                co_return;
            } catch (const NakamaException& e) {
                // Other errors are not retried. They leave Attempt as exceptions and Connect
                // reports them as UnCaught_Error.
                if (attempt > 0 || !NakamaManager::IsSessionLost(e.Error())) throw;
            }
            // The renewal stands after the catch block because C++ does not allow co_await inside
            // a handler.
            auto strong = weak.lock();
            if (!strong) co_return;
            auto renewing = strong->RenewLostSession();
            strong.reset();
            (void)co_await std::move(renewing);
        }
    }

    // Steps 5 to 15; gives the status to report. Cleans up after each failure it names.
    static Task<ConnectCompleteStatus> Attempt(Weak weak) {
        // The order matters: the client is needed for the login, the session for the account
        // reads, and both for the socket. After each wait the facade is locked again, and if it is
        // gone the attempt stops with UnCaught_Error. Failures without a status of their own are
        // left to Connect's catch blocks.
        auto self = weak.lock();
        if (!self) co_return ConnectCompleteStatus::UnCaught_Error;
        std::shared_ptr<NakamaClient> client;
        try {
            if (!self->connection) throw std::logic_error("no connection settings were set");
            client = std::make_shared<NakamaClient>(SettingsFrom(*self->connection));
        } catch (const std::exception& e) {
            GlobalLogger::LogException(e);
            ReportError(WithArgument("NakamaManager Connect Client : {0}", e.what()));
            ClearFlags(*self);
            co_return ConnectCompleteStatus::Client_Error;
        }
        self->client = client;
        // From here on a second Connect is refused. On success Connect clears the flag after
        // reporting; on failure ClearFlags does.
        self->IsInConnecting = true;

        {
            // A reconnection keeps the session, renewed when its token has run out.
            const bool renew = self->session.has_value();
            self.reset();
            // Carries the failure past the catch so that the facade is locked first. If the facade
            // is gone, the attempt ends without reporting the login error.
            std::exception_ptr failure;
            try {
                if (renew) {
                    auto strong = weak.lock();
                    if (!strong) co_return ConnectCompleteStatus::UnCaught_Error;
                    auto renewing = strong->LiveSession();
                    strong.reset();
                    (void)co_await std::move(renewing);
                } else {
                    co_await Authenticate(weak, client);
                }
            } catch (...) {
                failure = std::current_exception();
            }
            self = weak.lock();
            if (!self) co_return ConnectCompleteStatus::UnCaught_Error;
            // The second test covers a login that threw nothing yet left no session, which is then
            // reported as "no session".
            if (failure || !self->session) {
                std::string what = "no session";
                try {
                    // Rethrown only to read its text. Something not derived from std::exception
                    // passes this handler and ends in Connect's catch-all as "unknown error".
                    if (failure) std::rethrow_exception(failure);
                } catch (const std::exception& e) {
                    what = e.what();
                    GlobalLogger::LogException(e);
                }
                ReportError(WithArgument("NakamaManager Connect AuthenticateDeviceAsync : {0}", what));
                ClearFlags(*self);
                co_return ConnectCompleteStatus::Session_Error;
            }
        }

        self.reset();
        co_await ReadAccount(weak);
        self = weak.lock();
        if (!self) co_return ConnectCompleteStatus::UnCaught_Error;

        // Connect clears newAccount at the start and a kept session skips Authenticate, so an
        // ordinary reconnection does not record the initial balances again.
        if (self->newAccount && self->biManager) {
            self->biManager->GameAnalyticsResource(true, CurrencyType::Coin, self->Wallet->Coins, "InitialWallet", true, "");
            self->biManager->GameAnalyticsResource(true, CurrencyType::Gem, self->Wallet->Gems, "InitialWallet", true, "");
        }
        GlobalLogger::Log("Session session.Username : " + self->session->Username() +
                          ", session.UserId : " + self->session->UserId() +
                          " , Created: " + (self->newAccount ? "True" : "False"));

        std::shared_ptr<NakamaSocket> socket;
        try {
            socket = std::make_shared<NakamaSocket>(client->Settings());
            self->socket = socket;
            auto handlers = std::make_shared<NakamaManager::SocketHandlers>();
            // The handlers capture the weak pointer. A strong one would form a cycle, since the
            // facade owns both the socket and these subscriptions, and neither would be freed.
            handlers->connected = socket->onConnected.Subscribe([weak] {
                if (auto s = weak.lock()) s->SocketConnect();
            });
            handlers->closed = socket->onClosed.Subscribe([weak](const NakamaSocketClosed&) {
                if (auto s = weak.lock()) s->SocketClosed();
            });
            // Must be in place before the socket connects: IsConnected is set by SocketConnect,
            // which runs only through this subscription.
            self->socketHandlers = std::move(handlers);
        } catch (const std::exception& e) {
            GlobalLogger::LogException(e);
            ReportError(WithArgument("NakamaManager Connect NewSocket : {0}", e.what()));
            ClearFlags(*self);
            co_return ConnectCompleteStatus::SocketGeneration_Error;
        }

        // Asked for again because the account reads took time and may have renewed the login; the
        // session seen earlier could be out of date.
        auto living = self->LiveSession();
        self.reset();
        const NakamaSession session = (co_await std::move(living)).session;
        auto connecting = socket->Connect(session, true, kSocketConnectTimeoutSeconds, "en");
        auto connected = co_await std::move(connecting);
        self = weak.lock();
        if (!self) co_return ConnectCompleteStatus::UnCaught_Error;
        if (!connected.ok()) {
            co_return co_await CloseAfterFailure(weak, socket, ConnectCompleteStatus::SocketConnect_Error,
                                                 connected.error.ToString());
        }
        // The save begun in Authenticate is settled only now, so OK is never reported for a
        // session that failed to save. The socket is already open at this point and has to be
        // closed too.
        if (std::string unsaved = CheckSessionSaved(*self); !unsaved.empty()) {
            ReportError(WithArgument("NakamaManager Connect AuthenticateDeviceAsync : {0}", unsaved));
            self.reset();
            co_return co_await CloseAfterFailure(weak, socket, ConnectCompleteStatus::Session_Error, {});
        }

        for (const auto& subscribe : NakamaManager::Sections().subscribeSocketEvents) subscribe(*self);

        self->connectStopwatch.Stop();
        const int64_t elapsed = self->connectStopwatch.ElapsedMilliseconds();
        GlobalLogger::Log("Nakama Connection TrimmedElapsedMilliseconds Time: " +
                          std::to_string(GameExtensions::TrimmedElapsedMilliseconds(self->connectStopwatch.Elapsed())));
        // Equal passes: the limit is how long an attempt may take.
        if (elapsed > self->connection->ConnectionDurationLimit) {
            GlobalLogger::Log(WithArgument("ConnectStopwatchElapsedMS ( MilliSeconds ) : ( {0} )", std::to_string(elapsed)));
            self.reset();
            co_return co_await CloseAfterFailure(weak, socket, ConnectCompleteStatus::ConnectionDurationLimitTimeExceeded,
                                                 {});
        }
        co_return ConnectCompleteStatus::OK;
    }

    // Unsubscribes the socket's handlers first, so this close does not start the closed-socket
    // handling; a socket that still says it is connected afterwards is reported as uncaught.
    static Task<ConnectCompleteStatus> CloseAfterFailure(Weak weak, std::shared_ptr<NakamaSocket> socket,
                                                         ConnectCompleteStatus status, std::string error) {
        // The facade may be gone already; the socket is still closed, since it was passed in by
        // value.
        if (auto self = weak.lock()) {
            self->socketHandlers.reset();
            ClearFlags(*self);
        }
        co_await CloseAndWait(socket);
        if (!error.empty()) GlobalLogger::LogError(error);
        // Overrides the status given by the caller, so a SocketConnect_Error, for example, becomes
        // UnCaught_Error when the close did not take effect.
        if (socket->IsConnected()) co_return ConnectCompleteStatus::UnCaught_Error;
        co_return status;
    }

    // Wraps Attempt: refuses a parallel call, answers at once when already connected, and
    // otherwise turns whatever Attempt returns or throws into one call of onComplete. If the
    // facade is dropped on the way, onComplete is not called at all.
    static Task<void> Connect(Weak weak, std::function<void(ConnectCompleteStatus)> onComplete) {
        auto self = weak.lock();
        if (!self) co_return;
        const auto report = [&onComplete](ConnectCompleteStatus status) {
            if (onComplete) onComplete(status);
        };
        // Tested before the stopwatch and newAccount are touched, because both belong to the
        // running attempt.
        if (self->IsInConnecting) {
            // The running attempt goes on and reports to its own caller; this one is refused.
            GlobalLogger::LogWarning("Connect: a connection attempt is already running; this one is refused");
            report(ConnectCompleteStatus::Connect_InProgress);
            co_return;
        }
        self->connectStopwatch.Restart();
        self->newAccount = false;
        if (self->IsConnected) {
            report(ConnectCompleteStatus::OK);
            self->connectStopwatch.Stop();
            co_return;
        }
        self.reset();
        ConnectCompleteStatus status = ConnectCompleteStatus::UnCaught_Error;
        std::string uncaught;
        try {
            status = co_await Attempt(weak);
        } catch (const std::exception& e) {
            GlobalLogger::LogException(e);
            uncaught = e.what();
        } catch (...) {
            uncaught = "unknown error";
        }
        self = weak.lock();
        if (!self) co_return;
        // Attempt cleans up only for failures it names, so the flags are cleared here for
        // exceptions.
        if (!uncaught.empty()) {
            ReportError(uncaught);
            ClearFlags(*self);
            status = ConnectCompleteStatus::UnCaught_Error;
        }
        self->connectStopwatch.Stop();
        // Reports before IsInConnecting is cleared, so a Connect made from within the callback
        // after a success is still refused.
        report(status);
        if (status == ConnectCompleteStatus::OK) {
            if (auto again = weak.lock()) again->IsInConnecting = false;
        }
    }

    // Closes the dialogs, leaves the match and runs the whole login again. A failure on the way
    // is logged and reported: the player would otherwise be left on a dead screen unaware.
    static Task<void> LogInAgain(Weak weak) {
        try {
            auto* coordinator = ClientCoordinator::Instance();
            if (!coordinator) throw std::logic_error("no coordinator to open the login screen");
            // The coordinator can be destroyed while the match is being left, so it is held weakly
            // and tested again before the panel is opened.
            auto coordinatorRef = WeakRef(coordinator);
            coordinator->CloseAllPopup();
            // The hook is optional; without it, or without a facade, the login screen is opened
            // directly.
            if (auto self = weak.lock(); self && NakamaManager::Sections().leaveMatch) {
                auto leaving = NakamaManager::Sections().leaveMatch(*self);
                self.reset();
                co_await std::move(leaving);
            }
            if (!coordinatorRef) co_return;
            auto opening = coordinatorRef->OpenPanelAsync<Panel_Authenticate>(false);
            Panel_Authenticate* login = co_await std::move(opening);
            if (!login) throw std::runtime_error("the login screen did not open");
            auto loginRef = WeakRef(login);
            co_await loginRef->Setup();
        } catch (const TaskCanceledError&) {
            // Cancellation is passed on, so it is not logged and reported as a failed
            // reconnection.
            throw;
        } catch (const std::exception& e) {
            const std::string text = std::string("Reconnection failed: ") + e.what();
            GlobalLogger::LogError(text);
            ReportError(text);
        }
    }
};

// Needs a facade owned by a shared_ptr. Otherwise weak_from_this is empty and the coroutine ends
// without calling onComplete.
Task<void> NakamaManager::Connect(std::function<void(ConnectCompleteStatus)> onComplete) {
    return NakamaManagerConnection::Connect(weak_from_this(), std::move(onComplete));
}

bool NakamaManager::IsSocketConnected() const { return socket && socket->IsConnected(); }

// Returns before the socket is closed. The handlers stay subscribed, unlike in CloseAfterFailure,
// so the close goes on to SocketClosed.
void NakamaManager::CloseSocket() {
    if (socket) FireAndForget(CloseAndWait(socket));
}

void NakamaManager::SocketConnect() {
    IsConnected = true;
    GlobalLogger::Log("Socket connected.");
}

void NakamaManager::SocketClosed() {
    // Both flags are cleared before listeners are told, so they see the disconnected state and the
    // login started below is not refused as already in progress.
    IsConnected = false;
    IsInConnecting = false;
    if (eventBroker && eventBroker->OnSocketClosed.HasListeners()) eventBroker->OnSocketClosed.Raise();
    GlobalLogger::Log("Socket closed.");
    // A banned account's handler closed it and opens the login itself.
    if (accountBanLogoutRunning) return;
    auto* coordinator = ClientCoordinator::Instance();
    // Without a coordinator there is no screen to open, and an offline client is not sent back to
    // the login.
    if (!coordinator || coordinator->clientState == PemtarClientState::Offline) return;
    FireAndForget(NakamaManagerConnection::LogInAgain(weak_from_this()));
}

void NakamaManager::TryRefreshConnection(bool isInternetAvailable) {
    auto* coordinator = ClientCoordinator::Instance();
    const bool loginIsUp = coordinator && coordinator->PanelIsUp<Panel_Authenticate>();
    if (!isInternetAvailable) {
        if (IsSocketConnected()) {
            CloseSocket();
        } else if (!loginIsUp) {
            // With no open socket, no closed event will come, so the handling is called directly.
            // When the login panel is up this is skipped, as the player is already where it would
            // lead.
            SocketClosed();
        }
        return;
    }
    if (IsSocketConnected()) return;
    // A login that is connecting already is the reconnection asked for.
    if (IsInConnecting) return;
    FireAndForget(NakamaManagerConnection::LogInAgain(weak_from_this()));
}

std::pair<std::string, std::string> NakamaManager::GetDevice() { return {DeviceId::Shared(), "LinuxPlayer"}; }

// One set of hooks shared by all facades, created on first use, so code that fills them during
// static initialisation does not depend on the order of source files.
NakamaManager::SectionHooks& NakamaManager::Sections() {
    static SectionHooks hooks;
    return hooks;
}

const std::string& NakamaManager::Password() { return DeploymentSettings::Shared().emailPassword; }
