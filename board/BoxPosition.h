#pragma once
// A box of the board, named by its lower-left dot: box (x, y) has the sides horizontal (x, y),
// horizontal (x, y+1), vertical (x, y) and vertical (x+1, y).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

struct BoxPosition {
    int32_t x = 0;
    int32_t y = 0;
    friend bool operator==(const BoxPosition&, const BoxPosition&) = default;
};

template <typename Json>
void to_json(Json& json, const BoxPosition& box) {
    json = Json{{"x", box.x}, {"y", box.y}};
}

// The log form of a list of boxes: [{"x":..,"y":..}, ...].
[[nodiscard]] std::string BoxesToJson(const std::vector<BoxPosition>& boxes);
