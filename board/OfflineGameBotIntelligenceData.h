#pragma once
// How strong the bots of a game on the phone play, in percent, per seat and player count. The
// operators tune it in the game configuration without a new build; a build that has not read
// the configuration plays every bot at the default strength.
#include <nlohmann/json.hpp>

#include "engine/JsonNumber.h"

struct OfflineGameBotIntelligenceData {
    static constexpr float kDefaultIntelligence = 90;

    float TwoPlayerTwoIntelligence = kDefaultIntelligence;    // "two_player_two": seat two of two
    float FourPlayerTwoIntelligence = kDefaultIntelligence;   // "four_player_two": seat two of four
    float FourPlayerThreeIntelligence = kDefaultIntelligence; // "four_player_three"
    float FourPlayerFourIntelligence = kDefaultIntelligence;  // "four_player_four"

    [[nodiscard]] static OfflineGameBotIntelligenceData CreateDefault() { return {}; }

    friend bool operator==(const OfflineGameBotIntelligenceData&, const OfflineGameBotIntelligenceData&) = default;
};

// A member that is missing or null keeps the default; one that is not a number, or beyond a
// float's range, throws.
inline void from_json(const nlohmann::ordered_json& json, OfflineGameBotIntelligenceData& data) {
    const auto read = [&json](const char* key, float& field) {
        if (auto it = json.find(key); it != json.end() && !it->is_null()) field = JsonNumberAs<float>(*it, key);
    };
    read("two_player_two", data.TwoPlayerTwoIntelligence);
    read("four_player_two", data.FourPlayerTwoIntelligence);
    read("four_player_three", data.FourPlayerThreeIntelligence);
    read("four_player_four", data.FourPlayerFourIntelligence);
}

inline void to_json(nlohmann::ordered_json& json, const OfflineGameBotIntelligenceData& data) {
    json = nlohmann::ordered_json{{"two_player_two", data.TwoPlayerTwoIntelligence},
                                  {"four_player_two", data.FourPlayerTwoIntelligence},
                                  {"four_player_three", data.FourPlayerThreeIntelligence},
                                  {"four_player_four", data.FourPlayerFourIntelligence}};
}
