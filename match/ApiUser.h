#pragma once
// The game-server user record that the start and rejoin snapshots carry for each seat. Its
// texts are what the profile is built from; the two times are Unix seconds as decimal text.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

struct ApiUser {
    std::string AppleId;
    std::string AvatarUrl;
    std::string CreateTime;
    std::string DisplayName;
    int32_t EdgeCount = 1;
    std::string FacebookId;
    std::string FacebookInstantGameId;
    std::string GamecenterId;
    std::string GoogleId;
    std::string Id;
    std::string LangTag;
    std::string Location;
    std::string Metadata;
    bool Online = false;
    std::string SteamId;
    std::string Timezone;
    std::string UpdateTime;
    std::string Username;

    // From one JSON value. Anything but an object (a missing entry included) gives the empty
    // record: texts empty, EdgeCount 1, Online false, both times now. A member that is missing
    // or null keeps its default; texts take the value's text form (a string without quotes).
    // An "edge_count" or "online" of another kind throws MatchMessageError.
    [[nodiscard]] static ApiUser FromJson(const nlohmann::json* value);
    // The record as the server writes it: the times as {"seconds": N}. For logs and for the
    // test server.
    [[nodiscard]] nlohmann::ordered_json ToJson() const;
    friend bool operator==(const ApiUser&, const ApiUser&) = default;
};
