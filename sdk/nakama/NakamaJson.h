#pragma once
// Reading and writing the game server's JSON, as its encoder writes it:
// - fields at their default value are left out, so a missing (or null) field reads as its default;
// - int64 values are strings ("score":"60"); int32 values are numbers, though strings are read too;
// - bytes are base64 (standard alphabet with padding out; standard or URL-safe, padded or not, in);
// - timestamps are RFC 3339 UTC strings, some with fractional seconds.
// A field that is present with the wrong type is a malformed reply: the readers throw
// NakamaDecodeError, which the client turns into an error of kind Decode for that call alone.
#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "sdk/nakama/NakamaRealtimeTypes.h"

class NakamaDecodeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

namespace NakamaJson {

using Json = nlohmann::json;

// Parses text from the network; nullopt when it is not JSON. Never throws.
[[nodiscard]] std::optional<Json> Parse(std::string_view text);
// Parses text that must hold a JSON object; throws NakamaDecodeError otherwise.
[[nodiscard]] Json ParseObject(std::string_view text);

// The field, or null when `object` lacks it (or is null). Throws when `object` is not an object.
[[nodiscard]] const Json* Find(const Json& object, std::string_view key);

[[nodiscard]] std::string ReadString(const Json& object, std::string_view key);
[[nodiscard]] bool ReadBool(const Json& object, std::string_view key);
[[nodiscard]] int32_t ReadInt32(const Json& object, std::string_view key);
[[nodiscard]] int64_t ReadInt64(const Json& object, std::string_view key);
[[nodiscard]] double ReadDouble(const Json& object, std::string_view key);
[[nodiscard]] std::string ReadBytes(const Json& object, std::string_view key);          // base64 decoded
[[nodiscard]] NakamaTimePoint ReadTime(const Json& object, std::string_view key);       // epoch when missing
[[nodiscard]] std::map<std::string, std::string> ReadStringMap(const Json& object, std::string_view key);
[[nodiscard]] std::map<std::string, double> ReadNumberMap(const Json& object, std::string_view key);

// Wrapper fields: present means set, even at zero or "".
[[nodiscard]] std::optional<std::string> ReadOptionalString(const Json& object, std::string_view key);
[[nodiscard]] std::optional<bool> ReadOptionalBool(const Json& object, std::string_view key);
[[nodiscard]] std::optional<int32_t> ReadOptionalInt32(const Json& object, std::string_view key);

// A nested object; an empty object when missing.
[[nodiscard]] const Json& ReadObject(const Json& object, std::string_view key);

// A list of records; empty when missing. `decode` takes one element (const Json&).
template <typename Decode>
[[nodiscard]] auto ReadArray(const Json& object, std::string_view key, Decode decode)
    -> std::vector<decltype(decode(std::declval<const Json&>()))> {
    std::vector<decltype(decode(std::declval<const Json&>()))> out;
    const Json* field = Find(object, key);
    if (!field) return out;
    if (!field->is_array()) throw NakamaDecodeError("field '" + std::string(key) + "' is not a list");
    out.reserve(field->size());
    for (const auto& element : *field) out.push_back(decode(element));
    return out;
}
[[nodiscard]] std::vector<std::string> ReadStringArray(const Json& object, std::string_view key);

// Single values, for callers that hold the value already.
[[nodiscard]] int64_t Int64FromJson(const Json& value, std::string_view what);

// --- encodings
[[nodiscard]] std::string Base64Encode(std::string_view bytes);
// Standard or URL-safe alphabet, with or without padding; nullopt on anything else.
[[nodiscard]] std::optional<std::string> Base64Decode(std::string_view text);
// "2026-12-27T14:35:51Z", with a fraction ("…51.725050Z") when the time has one.
[[nodiscard]] std::string FormatTime(NakamaTimePoint time);
[[nodiscard]] std::optional<NakamaTimePoint> ParseTime(std::string_view text);

}  // namespace NakamaJson
