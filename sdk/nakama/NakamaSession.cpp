/*
 * Builds a session out of a token pair by decoding the claims inside, without contacting the
 * server or checking a signature. Claims cuts out a token's middle part, decodes it and parses it
 * as an object, and Restore copies the fields it wants from there. Failures travel as
 * NakamaDecodeError up to Restore, which turns them into an error result.
 */
#include "sdk/nakama/NakamaSession.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "sdk/nakama/NakamaJson.h"

namespace detail {

// For "a.b.c" the dots are at 1 and 3, so the middle is one character from index 2. Fewer or more
// than two dots give nullopt.
std::optional<std::string> JwtClaimsText(std::string_view token) {
    size_t first = token.find('.');
    if (first == std::string_view::npos) return std::nullopt;
    size_t second = token.find('.', first + 1);
    if (second == std::string_view::npos || token.find('.', second + 1) != std::string_view::npos) {
        return std::nullopt;
    }
    return NakamaJson::Base64Decode(token.substr(first + 1, second - first - 1));
}

}  // namespace detail

namespace {

// A NumericDate claim: Unix seconds, possibly fractional; clamped to what a time point holds.
NakamaTimePoint TimeFromClaim(const NakamaJson::Json& value) {
    if (!value.is_number()) throw NakamaDecodeError("a time claim is not a number");
    // Rounds down, so a fractional expiry never ends later than the token says: 100.9 becomes 100.
    double seconds = std::floor(value.get<double>());
    if (!std::isfinite(seconds)) throw NakamaDecodeError("a time claim is not finite");
    // About the year 2262, where 64-bit nanoseconds end.
    constexpr double limit = static_cast<double>(std::numeric_limits<int64_t>::max() / 1000000000 - 1);
    // Must come before the cast: converting a double beyond int64 is undefined, and finer clock
    // ticks would overflow. 1e300 becomes 9223372035.
    seconds = std::clamp(seconds, -limit, limit);
    return NakamaTimePoint(std::chrono::duration_cast<NakamaTimePoint::duration>(
        std::chrono::seconds(static_cast<int64_t>(seconds))));
}

NakamaJson::Json Claims(std::string_view token) {
    auto text = detail::JwtClaimsText(token);
    if (!text) throw NakamaDecodeError("the token is not a JWT");
    return NakamaJson::ParseObject(*text);
}

}  // namespace

NakamaResult<NakamaSession> NakamaSession::Restore(std::string token, std::string refreshToken, bool created) {
    NakamaSession session;
    try {
        auto claims = Claims(token);
        const auto* exp = NakamaJson::Find(claims, "exp");
        if (!exp) throw NakamaDecodeError("the token has no expiry");
        session.expireTime = TimeFromClaim(*exp);
        if (const auto* iat = NakamaJson::Find(claims, "iat")) session.issuedAt = TimeFromClaim(*iat);
        session.userId = NakamaJson::ReadString(claims, "uid");
        session.username = NakamaJson::ReadString(claims, "usn");
        session.tokenId = NakamaJson::ReadString(claims, "tid");
        session.vars = NakamaJson::ReadStringMap(claims, "vrs");
        if (session.userId.empty()) throw NakamaDecodeError("the token names no user");
        if (!refreshToken.empty()) {
            auto refreshClaims = Claims(refreshToken);
            const auto* refreshExp = NakamaJson::Find(refreshClaims, "exp");
            if (!refreshExp) throw NakamaDecodeError("the refresh token has no expiry");
            session.refreshExpireTime = TimeFromClaim(*refreshExp);
        }
    } catch (const NakamaDecodeError& e) {
        return NakamaError::Decode(std::string("session token: ") + e.what());
    }
    // Moved last, because the decoding above reads both strings.
    session.token = std::move(token);
    session.refreshToken = std::move(refreshToken);
    session.created = created;
    return session;
}
