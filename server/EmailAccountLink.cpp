/*
 * Turns the game server's replies about e-mail logins into a yes or no, or an exception.
 */
#include "server/EmailAccountLink.h"

#include "framework/core/GlobalLogger.h"
#include "sdk/nakama/NakamaClient.h"

Task<bool> CheckIfEmailHasAccount(NakamaClient& client, std::string email, std::string password) {
    auto result = co_await client.AuthenticateEmail(std::move(email), std::move(password), false);
    if (result.ok()) co_return true;
    const auto& error = result.error;
    // Without a server reply the question stays open, so it must not become "no account".
    if (error.kind != NakamaErrorKind::Server) throw NakamaException(error);
    // Other statuses, such as 500, also return false; only the log level differs.
    if (error.httpStatus == 401 || error.httpStatus == 404) {
        GlobalLogger::Log("Email is not linked to any account.");
    } else {
        GlobalLogger::LogWarning("Error checking email: " + error.message);
    }
    co_return false;
}

Task<void> LinkEmail(NakamaClient& client, NakamaSession session, std::string email, std::string password) {
    auto result = co_await client.LinkEmail(session, std::move(email), std::move(password));
    // Without this call a failed link would pass unnoticed.
    result.ValueOrThrow();
}
