/*
 * Fills a board layout from its JSON asset, where a missing key or index makes at() throw instead
 * of leaving a default in place.
 */
#include "board/PemtarPresenterConfigScriptableObject.h"

#include <stdexcept>

namespace {
float Number(const nlohmann::json& array, size_t index) { return array.at(index).get<float>(); }
}  // namespace

void from_json(const nlohmann::json& j, PemtarPresenterConfigScriptableObject& config) {
    const auto& camera = j.at("cameraPosition");
    config.cameraPosition = {Number(camera, 0), Number(camera, 1), Number(camera, 2)};
    config.cameraSize = j.at("cameraSize").get<float>();
    const auto& dots = j.at("pemtarConfig");
    config.pemtarConfig = {dots.at("xVerticesCount").get<int32_t>(), dots.at("yVerticesCount").get<int32_t>()};
    // Two dots make one box side, so 2 is the smallest count that gives a box. The camera fields
    // are already written when this throws.
    if (config.pemtarConfig.xVerticesCount < 2 || config.pemtarConfig.yVerticesCount < 2) {
        throw std::invalid_argument("a board needs at least two dots a side");
    }
    const auto& origin = j.at("dotOrigin");
    config.dotOrigin = {Number(origin, 0), Number(origin, 1)};
}
