/*
 * Parses stored text without throwing and finds members by name, which ReadMemberIgnoreCase builds
 * on to read typed values with a fallback.
 */
#include "framework/settings/StoredJson.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "framework/core/GlobalLogger.h"

namespace {

bool EqualIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // The casts are needed because tolower is undefined for negative values, which a
               // plain char can hold for non-ASCII bytes.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::optional<nlohmann::ordered_json> detail::ParseStoredJson(std::string_view key, std::string_view text) {
    if (text.empty()) return std::nullopt;
    auto parsed = nlohmann::ordered_json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (parsed.is_discarded()) {
        GlobalLogger::LogWarning("Stored value of \"" + std::string(key) + "\" is not JSON; treated as missing");
        return std::nullopt;
    }
    if (parsed.is_null()) return std::nullopt;
    return parsed;
}

const nlohmann::ordered_json* detail::FindMemberIgnoreCase(const nlohmann::ordered_json& object,
                                                           std::string_view name) {
    if (!object.is_object()) return nullptr;
    // An exact name wins over an earlier one that differs in case; failing that, the first match
    // in stored order is taken. The pointer is into `object` and must not outlive it.
    if (const auto exact = object.find(name); exact != object.end()) return &*exact;
    for (auto it = object.begin(); it != object.end(); ++it) {
        if (EqualIgnoreCase(it.key(), name)) return &it.value();
    }
    return nullptr;
}
