#pragma once
// The player's two audio switches, stored as JSON under "AUDIO-SETTING".
#include <nlohmann/json.hpp>

struct AudioSetting {
    bool Music = false;
    bool SFX = false;
};

inline void to_json(nlohmann::json& j, const AudioSetting& s) { j = {{"Music", s.Music}, {"SFX", s.SFX}}; }
