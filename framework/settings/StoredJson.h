#pragma once
// Reading JSON kept in the stored settings. A stored value that does not parse is treated as
// missing with a log line naming its key, so a damaged or hand-edited value never stops start-up.
#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

namespace detail {

// The parsed value, or none for an empty text, the text "null" or text that is not JSON.
[[nodiscard]] std::optional<nlohmann::ordered_json> ParseStoredJson(std::string_view key, std::string_view text);

// A member of `object` whose name matches without regard to case; null when there is none.
[[nodiscard]] const nlohmann::ordered_json* FindMemberIgnoreCase(const nlohmann::ordered_json& object,
                                                                 std::string_view name);

// The member read as T, or `fallback` when it is absent or of another type.
template <typename T>
T ReadMemberIgnoreCase(const nlohmann::ordered_json& object, std::string_view name, T fallback) {
    const auto* member = FindMemberIgnoreCase(object, name);
    if (!member) return fallback;
    try {
        return member->get<T>();
    } catch (const nlohmann::json::exception&) {
        return fallback;
    }
}

}  // namespace detail
