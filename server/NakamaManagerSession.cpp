// NakamaManager's login session over its life: the login itself (device id or the bound
// e-mail), and a session kept good for the next call. The server's tokens last a minute by
// default, so a run outlives many: a token that has run out is refreshed with the refresh token,
// and a refused refresh, a refresh token that has run out too, or a server that no longer knows
// the session or its account (one restarted with an empty world) gives a new login.
#include <chrono>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>

#include "engine/Task.h"
#include "engine/storage/ProtectedStore.h"
#include "framework/core/GlobalLogger.h"
#include "framework/settings/PlayerPrefsData.h"
#include "sdk/nakama/NakamaClient.h"
#include "server/NakamaManager.h"

namespace {

// A token this close to its end is renewed first: the call must still reach the server in time.
constexpr auto kExpiryMargin = std::chrono::seconds(5);

}  // namespace

struct NakamaManagerSessionLife {
    using Weak = std::weak_ptr<NakamaManager>;

    [[noreturn]] static void NotLoggedIn() { throw NakamaException(NakamaError::Transport("not logged in")); }

    // Clears the renewal flag however the renewal's frame ends (a cancelled frame included).
    struct RenewalMark {
        Weak weak;
        explicit RenewalMark(Weak owner) : weak(std::move(owner)) {
            if (auto self = weak.lock()) self->renewingSession = true;
        }
        ~RenewalMark() {
            if (auto self = weak.lock()) self->renewingSession = false;
        }
        RenewalMark(const RenewalMark&) = delete;
        RenewalMark& operator=(const RenewalMark&) = delete;
    };

    static Task<NakamaManager::LiveLogin> Renew(Weak weak, bool lost) {
        auto self = weak.lock();
        if (!self || !self->client || !self->session) NotLoggedIn();
        std::shared_ptr<NakamaClient> client = self->client;
        const NakamaSession old = *self->session;
        RenewalMark mark(weak);
        self.reset();
        std::optional<NakamaSession> renewed;
        if (!lost && !old.IsRefreshExpired(NakamaManager::SessionClock()() + kExpiryMargin)) {
            auto refreshing = client->SessionRefresh(old);
            auto refreshed = co_await std::move(refreshing);
            if (refreshed.ok()) {
                renewed = std::move(refreshed.value);
            } else if (refreshed.error.kind != NakamaErrorKind::Server) {
                throw NakamaException(refreshed.error);
            } else {
                GlobalLogger::LogWarning("Session refresh refused, logging in again: " + refreshed.error.ToString());
            }
        } else if (lost) {
            GlobalLogger::LogWarning("The server no longer knows the session, logging in again");
        }
        if (!renewed) {
            auto logging = NakamaManager::LogIn(client);
            renewed = co_await std::move(logging);
        }
        self = weak.lock();
        if (!self) NotLoggedIn();
        try {
            self->KeepSession(*renewed);
        } catch (const std::runtime_error&) {
            // Logged by the save; the renewed session still serves this run.
        }
        co_return NakamaManager::LiveLogin{client, *renewed};
    }

    static Task<NakamaManager::LiveLogin> Live(Weak weak) {
        for (;;) {
            auto self = weak.lock();
            if (!self || !self->client || !self->session) NotLoggedIn();
            if (!self->session->IsExpired(NakamaManager::SessionClock()() + kExpiryMargin)) {
                co_return NakamaManager::LiveLogin{self->client, *self->session};
            }
            if (!self->renewingSession) break;
            self.reset();
            // Named before it is awaited: g++ 12 destroys a lambda made inside a co_await
            // expression twice, and this one holds the facade's weak count.
            auto waiting = WaitUntil([weak] {
                auto s = weak.lock();
                return !s || !s->renewingSession;
            });
            co_await std::move(waiting);
        }
        auto renewing = Renew(weak, false);
        co_return co_await std::move(renewing);
    }
};

Task<NakamaSession> NakamaManager::LogIn(std::shared_ptr<NakamaClient> client) {
    const std::string email = PlayerPrefsData::EmailAddress();
    NakamaResult<NakamaSession> result;
    if (email.empty()) {
        auto authenticating = client->AuthenticateDevice(GetDevice().first);
        result = co_await std::move(authenticating);
    } else {
        auto authenticating = client->AuthenticateEmail(email, Password());
        result = co_await std::move(authenticating);
    }
    NakamaSession session = std::move(result).ValueOrThrow();
    if (!session.IsValid()) throw std::runtime_error("the server gave no session");
    if (SessionNeedsRefresh(session.Username())) {
        GlobalLogger::LogWarning("SessionRefreshAsync called");
        auto refreshing = client->SessionRefresh(session);
        auto refreshed = co_await std::move(refreshing);
        const bool created = session.Created();
        session = std::move(refreshed).ValueOrThrow();
        if (created) session = NakamaSession::Restore(session.Token(), session.RefreshToken(), true).ValueOrThrow();
    }
    co_return session;
}

// Kept in memory first; a failed save then throws, and the login drops the session again so
// that its next attempt logs in and saves anew.
void NakamaManager::KeepSession(NakamaSession kept) {
    StartKeepingSession(std::move(kept));
    FinishKeepingSession();
}

void NakamaManager::StartKeepingSession(NakamaSession kept) {
    const Session saved{kept.Token(), kept.RefreshToken()};
    NakamaUserId = kept.UserId();
    NakamaUsername = kept.Username();
    session = std::move(kept);
    PlayerPrefsData::StartSettingNakamaSession(saved);
}

void NakamaManager::FinishKeepingSession() {
    const FileStatus saved = ProtectedStore::Shared().FinishSave();
    if (saved) return;
    GlobalLogger::LogError("The session was not saved: " + saved.error);
    throw std::runtime_error("the session was not saved");
}

Task<NakamaManager::LiveLogin> NakamaManager::LiveSession() { return NakamaManagerSessionLife::Live(weak_from_this()); }

Task<NakamaManager::LiveLogin> NakamaManager::RenewLostSession() {
    return NakamaManagerSessionLife::Renew(weak_from_this(), true);
}

bool NakamaManager::IsSessionLost(const NakamaError& error) {
    if (error.kind != NakamaErrorKind::Server) return false;
    constexpr int kNotFound = 5;
    constexpr int kUnauthenticated = 16;
    return error.httpStatus == 401 || error.grpcCode == kUnauthenticated ||
           (error.grpcCode == kNotFound && error.message == "Account not found.");
}

std::function<NakamaTimePoint()>& NakamaManager::SessionClock() {
    static std::function<NakamaTimePoint()> clock = [] { return std::chrono::system_clock::now(); };
    return clock;
}
