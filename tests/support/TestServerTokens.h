#pragma once
// JWTs as the game server makes them: HS256 over base64url(header).base64url(claims).
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace detail {
[[nodiscard]] std::string Base64UrlEncode(std::string_view bytes);
[[nodiscard]] std::string SignJwt(const nlohmann::json& claims, const std::string& key);
// The claims of a token signed with `key`; nullopt when the token is malformed or its
// signature does not match. Expiry is the caller's business.
[[nodiscard]] std::optional<nlohmann::json> VerifyJwt(const std::string& token, const std::string& key);
[[nodiscard]] std::string NewUuid();
// The server's id form: 8-4-4-4-12 hexadecimal digits.
[[nodiscard]] bool IsUuid(std::string_view text);
}  // namespace detail
