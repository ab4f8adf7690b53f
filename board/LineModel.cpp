/*
 * Writes a line as compact JSON, keys in to_json's order.
 */
#include "board/LineModel.h"

std::string LineModel::ToJson() const {
    return nlohmann::ordered_json(*this).dump();
}
