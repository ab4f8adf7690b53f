#pragma once
// One cell of the line grids that match messages carry and the hint engine reads. A grid is an
// array of arrays indexed [x][y]: horizontal_lines has one array per x of the horizontal lines
// (dots per row - 1 arrays of dots-per-column cells), vertical_lines one per x of the vertical
// lines (dots per row arrays of dots-per-column - 1 cells).
#include <cstdint>
#include <vector>

#include <nlohmann/json.hpp>

struct LineData {
    int32_t owner_player_id = 0;  // the seat that drew the line, 0 while nobody has
    bool is_connected = false;    // the line is drawn
    friend bool operator==(const LineData&, const LineData&) = default;
};

using LineDataGrid = std::vector<std::vector<LineData>>;

// Keys are the field names. Reading takes a missing key as its default; a value of the wrong
// type throws nlohmann's type_error, for the decoder to refuse the message.
template <typename Json>
void to_json(Json& json, const LineData& cell) {
    json = Json{{"owner_player_id", cell.owner_player_id}, {"is_connected", cell.is_connected}};
}
template <typename Json>
void from_json(const Json& json, LineData& cell) {
    cell = LineData{};
    if (auto it = json.find("owner_player_id"); it != json.end()) it->get_to(cell.owner_player_id);
    if (auto it = json.find("is_connected"); it != json.end()) it->get_to(cell.is_connected);
}
