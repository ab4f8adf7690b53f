#pragma once
// A line of the board: horizontal (x, y) joins dots (x, y) and (x+1, y), vertical (x, y) joins
// dots (x, y) and (x, y+1). The seat drawing a line travels beside it; `owner` is filled only on
// the line of a timed-out turn.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "board/PlayerID.h"

struct LineModel {
    PlayerID owner = PlayerID::Player_Unspecified;
    bool horizontal = false;
    int32_t x = 0;
    int32_t y = 0;

    LineModel() = default;
    LineModel(bool horizontal, int32_t x, int32_t y) : horizontal(horizontal), x(x), y(y) {}

    // Same place and direction, whoever drew it.
    [[nodiscard]] bool SamePlace(const LineModel& other) const {
        return horizontal == other.horizontal && x == other.x && y == other.y;
    }
    friend bool operator==(const LineModel&, const LineModel&) = default;

    // The log form: the JSON object of the four fields, the seat as a number.
    [[nodiscard]] std::string ToJson() const;
};

template <typename Json>
void to_json(Json& json, const LineModel& line) {
    json = Json{{"owner", ToNumber(line.owner)}, {"horizontal", line.horizontal}, {"x", line.x}, {"y", line.y}};
}
