#pragma once
// Checked reading of what the game server sends as JSON text (profile metadata, wallets, stored
// records, procedure replies). The server is outside input: every member is type- and
// range-checked before it is used, and a reply that is not what the game expects becomes an
// error value with a log line, never a crash and never a half-read value that looks whole.
//
// The readers take a default for a member that is missing or JSON null, and accept a value
// that converts cleanly (a number written as text, a whole number written with a fraction of
// zero); anything else throws ServerJsonError, which ReadServerJson turns into the error value.
#include <cstdint>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "sdk/nakama/NakamaResult.h"

class ServerJsonError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace ServerJson {

using json = nlohmann::ordered_json;

// The text parsed as a JSON object; `what` names it in the error.
[[nodiscard]] json ParseObject(std::string_view text, std::string_view what);

[[nodiscard]] bool IsAbsent(const json& object, std::string_view key);
[[nodiscard]] int32_t ReadInt32(const json& object, std::string_view key, int32_t fallback);
[[nodiscard]] int64_t ReadInt64(const json& object, std::string_view key, int64_t fallback);
[[nodiscard]] bool ReadBool(const json& object, std::string_view key, bool fallback);
[[nodiscard]] std::string ReadString(const json& object, std::string_view key, std::string fallback);
// A list of texts; none when missing or null.
[[nodiscard]] std::optional<std::vector<std::string>> ReadStringList(const json& object, std::string_view key);

// One value converted on its own (`what` names it in the error).
[[nodiscard]] int32_t ToInt32(const json& value, std::string_view what);
[[nodiscard]] int64_t ToInt64(const json& value, std::string_view what);
[[nodiscard]] bool ToBool(const json& value, std::string_view what);
[[nodiscard]] std::string ToText(const json& value, std::string_view what);

}  // namespace ServerJson

// Runs `read`; a ServerJsonError or a JSON library error becomes an error of kind Decode, logged
// as "<context>: <reason>".
template <typename T>
[[nodiscard]] NakamaResult<T> ReadServerJson(std::string_view context, const std::function<T()>& read) {
    try {
        return read();
    } catch (const ServerJsonError& e) {
        GlobalLogger::LogError(std::string(context) + ": " + e.what());
        return NakamaError::Decode(std::string(context) + ": " + e.what());
    } catch (const nlohmann::ordered_json::exception& e) {
        GlobalLogger::LogError(std::string(context) + ": " + e.what());
        return NakamaError::Decode(std::string(context) + ": " + e.what());
    }
}
