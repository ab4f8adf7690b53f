#pragma once
// A login session: the session token (a JWT the server signed) and its refresh token, with the
// claims this client reads from the token. The signature is the server's business; the client
// only decodes the claims, to know who it is and when the token runs out.
#include <map>
#include <optional>
#include <string>

#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "sdk/nakama/NakamaResult.h"

class NakamaSession {
public:
    NakamaSession() = default;

    // Reads the claims of `token` (and the expiry of `refreshToken` when given); an error of
    // kind Decode when either is not a JWT with the claims a session token carries.
    [[nodiscard]] static NakamaResult<NakamaSession> Restore(std::string token, std::string refreshToken,
                                                            bool created = false);

    [[nodiscard]] const std::string& Token() const { return token; }
    [[nodiscard]] const std::string& RefreshToken() const { return refreshToken; }
    // True when the authenticate call that made this session created the account.
    [[nodiscard]] bool Created() const { return created; }
    [[nodiscard]] const std::string& UserId() const { return userId; }
    [[nodiscard]] const std::string& Username() const { return username; }
    [[nodiscard]] const std::string& TokenId() const { return tokenId; }
    [[nodiscard]] const std::map<std::string, std::string>& Vars() const { return vars; }
    [[nodiscard]] NakamaTimePoint ExpireTime() const { return expireTime; }
    [[nodiscard]] NakamaTimePoint RefreshExpireTime() const { return refreshExpireTime; }
    // Older servers leave the issued-at claim out.
    [[nodiscard]] std::optional<NakamaTimePoint> IssuedAt() const { return issuedAt; }

    // The time is passed in so that callers decide the clock and any margin (now + margin).
    [[nodiscard]] bool IsExpired(NakamaTimePoint now) const { return now >= expireTime; }
    // No refresh token at all counts as expired.
    [[nodiscard]] bool IsRefreshExpired(NakamaTimePoint now) const {
        return refreshToken.empty() || now >= refreshExpireTime;
    }
    [[nodiscard]] bool IsValid() const { return !token.empty(); }

private:
    std::string token;
    std::string refreshToken;
    bool created = false;
    std::string userId;
    std::string username;
    std::string tokenId;
    std::map<std::string, std::string> vars;
    NakamaTimePoint expireTime{};
    NakamaTimePoint refreshExpireTime{};
    std::optional<NakamaTimePoint> issuedAt;
};

namespace detail {
// The claims object of a JWT (its middle part, base64url without padding); nullopt when the
// token is not three dot-separated parts with a JSON object in the middle.
[[nodiscard]] std::optional<std::string> JwtClaimsText(std::string_view token);
}  // namespace detail
