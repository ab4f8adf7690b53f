/*
 * Reads a user record from JSON and writes it back. Absent and null members count as the same
 * thing and keep a default, while a count, flag or time of the wrong kind throws. Times are held
 * as decimal text, so FromJson turns numbers into text and ToJson turns them back.
 */
#include "match/ApiUser.h"

#include <chrono>
#include <cstdlib>

#include "match/MatchMessageCodec.h"

namespace {

using Json = nlohmann::json;

// Null for a missing or null member. The pointer leads into the object, so it is valid only as
// long as the object is.
const Json* Member(const Json& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() || it->is_null() ? nullptr : &*it;
}

std::string Text(const Json& object, const char* key) {
    const Json* value = Member(object, key);
    if (!value) return {};
    if (value->is_string()) return value->get<std::string>();
    // Other kinds become compact JSON, so 5 gives "5" and an object gives its source on one line.
    // The replace handler puts a substitute character for invalid UTF-8, where the default one
    // would throw.
    return value->dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string NowSeconds() {
    using namespace std::chrono;
    return std::to_string(duration_cast<seconds>(system_clock::now().time_since_epoch()).count());
}

// {"seconds": N} as N in decimal; now when the object or its seconds are missing.
std::string Seconds(const Json& object, const char* key) {
    const Json* time = Member(object, key);
    if (!time || !time->is_object()) return NowSeconds();
    const Json* seconds = Member(*time, "seconds");
    if (!seconds) return NowSeconds();
    if (seconds->is_number_integer()) return std::to_string(seconds->get<int64_t>());
    // Protocol buffers' JSON writes 64-bit integers as strings.
    if (seconds->is_string()) {
        const auto& text = seconds->get_ref<const std::string&>();
        char* end = nullptr;
        const long long value = std::strtoll(text.c_str(), &end, 10);
        // The number must reach the end of the text: "12x" stops at the x and ends in the throw
        // below. Writing the value out again gives one form, so "007" becomes "7".
        if (!text.empty() && end && *end == '\0') return std::to_string(value);
    }
    throw MatchMessageError(std::string("'seconds' of '") + key + "' is not an integer");
}

// Text that is empty or not wholly a number gives 0, since this side writes a record and does not
// throw.
int64_t SecondsOf(const std::string& text) {
    char* end = nullptr;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return end && *end == '\0' ? value : 0;
}

}  // namespace

ApiUser ApiUser::FromJson(const nlohmann::json* value) {
    ApiUser user;
    if (!value || !value->is_object()) {
        // One clock reading serves both times, so they are equal in an empty record.
        user.CreateTime = user.UpdateTime = NowSeconds();
        return user;
    }
    const Json& object = *value;
    user.AppleId = Text(object, "apple_id");
    user.AvatarUrl = Text(object, "avatar_url");
    user.CreateTime = Seconds(object, "create_time");
    user.DisplayName = Text(object, "display_name");
    if (const Json* edges = Member(object, "edge_count")) {
        if (!edges->is_number_integer()) throw MatchMessageError("'edge_count' is not an integer");
        const auto count = edges->get<int64_t>();
        // Checked in 64 bits before the cast, so 3000000000 throws and does not wrap to a negative
        // count.
        if (count < INT32_MIN || count > INT32_MAX) throw MatchMessageError("'edge_count' is out of range");
        user.EdgeCount = static_cast<int32_t>(count);
    }
    user.FacebookId = Text(object, "facebook_id");
    user.FacebookInstantGameId = Text(object, "facebook_instant_game_id");
    user.GamecenterId = Text(object, "gamecenter_id");
    user.GoogleId = Text(object, "google_id");
    user.Id = Text(object, "id");
    user.LangTag = Text(object, "lang_tag");
    user.Location = Text(object, "location");
    user.Metadata = Text(object, "metadata");
    if (const Json* online = Member(object, "online")) {
        if (!online->is_boolean()) throw MatchMessageError("'online' is not a boolean");
        user.Online = online->get<bool>();
    }
    user.SteamId = Text(object, "steam_id");
    user.Timezone = Text(object, "timezone");
    user.UpdateTime = Seconds(object, "update_time");
    user.Username = Text(object, "username");
    return user;
}

nlohmann::ordered_json ApiUser::ToJson() const {
    // ordered_json keeps the members in the order written here. The doubled braces around
    // "seconds" make an object with one member; a single pair would make a two-element array.
    return nlohmann::ordered_json{
        {"apple_id", AppleId},
        {"avatar_url", AvatarUrl},
        {"create_time", {{"seconds", SecondsOf(CreateTime)}}},
        {"display_name", DisplayName},
        {"edge_count", EdgeCount},
        {"facebook_id", FacebookId},
        {"facebook_instant_game_id", FacebookInstantGameId},
        {"gamecenter_id", GamecenterId},
        {"google_id", GoogleId},
        {"id", Id},
        {"lang_tag", LangTag},
        {"location", Location},
        {"metadata", Metadata},
        {"online", Online},
        {"steam_id", SteamId},
        {"timezone", Timezone},
        {"update_time", {{"seconds", SecondsOf(UpdateTime)}}},
        {"username", Username},
    };
}
