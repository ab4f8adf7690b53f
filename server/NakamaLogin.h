#pragma once
// The client and session of a logged-in facade, taken at the start of an HTTP call so the call
// holds them even when the facade goes while it waits.
#include <memory>
#include <optional>

#include "engine/Task.h"
#include "sdk/nakama/NakamaSession.h"

class NakamaClient;
class NakamaManager;

struct NakamaLogin {
    std::shared_ptr<NakamaClient> client;
    NakamaSession session;
};

// Throws NakamaException (transport, "not logged in") before the first login, logging `what`.
[[nodiscard]] NakamaLogin RequireLogin(const NakamaManager& nakama, const char* what);
// The same with a session good for the call: a token that has run out is renewed first
// (NakamaManager::LiveSession). `nakama` is used only before the first wait.
[[nodiscard]] Task<NakamaLogin> RequireLiveLogin(NakamaManager& nakama, const char* what);
// The same, or none with an error line naming `what` when no session can be had: for calls
// that answer their failures as values.
[[nodiscard]] Task<std::optional<NakamaLogin>> LiveLoginOrNone(NakamaManager& nakama, const char* what);
