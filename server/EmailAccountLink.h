#pragma once
// The game server's side of an e-mail address: whether an address already has an e-mail login
// (with the password every e-mail login shares), and the link of an address to the account of
// the current login session.
#include <string>

#include "engine/Task.h"

class NakamaClient;
#include "sdk/nakama/NakamaSession.h"

// True when the server gives a session for the address with `password` (account creation off).
// The session it gives is dropped: the current login, the socket and the cached player data stay
// as they are. A refusal is false (401: the login was made with another password; 404: no such
// login); no answer at all throws NakamaException.
[[nodiscard]] Task<bool> CheckIfEmailHasAccount(NakamaClient& client, std::string email, std::string password);

// Links the address with `password` to the session's account; any refusal (the address is
// linked to another account, the session has expired) or failure throws NakamaException.
[[nodiscard]] Task<void> LinkEmail(NakamaClient& client, NakamaSession session, std::string email,
                                   std::string password);
