#pragma once
// The end of a login whose stored match the server still holds: the match screen opens in place
// of the login and joins the match on the board of size 8.
#include <string>

#include "engine/Task.h"
#include "engine/WeakRef.h"

class ClientCoordinator;

// The screen's set-up is its own task: it goes on when the login it replaces is gone.
[[nodiscard]] Task<void> OpenRejoinedMatch(WeakRef<ClientCoordinator> coordinator, std::string matchId);
