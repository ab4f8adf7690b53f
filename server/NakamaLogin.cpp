/*
 * Hands out copies of the facade's client handle and session in three forms, each built on the one
 * before: a plain check, one that renews the session, and one that turns a failure into none.
 */
#include "server/NakamaLogin.h"

#include <exception>
#include <string>

#include "framework/core/GlobalLogger.h"
#include "sdk/nakama/NakamaError.h"
#include "server/NakamaManager.h"

NakamaLogin RequireLogin(const NakamaManager& nakama, const char* what) {
    if (!nakama.client || !nakama.session) {
        GlobalLogger::LogError(std::string(what) + ": not logged in");
        throw NakamaException(NakamaError::Transport("not logged in"));
    }
    return {nakama.client, *nakama.session};
}

Task<NakamaLogin> RequireLiveLogin(NakamaManager& nakama, const char* what) {
    (void)RequireLogin(nakama, what);
    // The check above serves for its log line, which names the caller; its copy is dropped because
    // LiveSession may give a newer session.
    auto living = nakama.LiveSession();
    NakamaManager::LiveLogin login = co_await std::move(living);
    co_return NakamaLogin{std::move(login.client), std::move(login.session)};
}

Task<std::optional<NakamaLogin>> LiveLoginOrNone(NakamaManager& nakama, const char* what) {
    // Copied before the wait, because the handler below may run after it, when the caller's text
    // could be gone.
    const std::string name = what;
    try {
        auto living = RequireLiveLogin(nakama, what);
        co_return co_await std::move(living);
    } catch (const std::exception& error) {
        GlobalLogger::LogError(name + " : " + error.what());
    }
    co_return std::nullopt;
}
