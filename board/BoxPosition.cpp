/*
 * Writes boxes as one line of JSON; an empty list gives [].
 */
#include "board/BoxPosition.h"

std::string BoxesToJson(const std::vector<BoxPosition>& boxes) {
    return nlohmann::ordered_json(boxes).dump();
}
