#pragma once
// The layout of a board of one size: where the camera stands and how much it shows, the dots
// per row and column, and where dot (0, 0) lies. Stored as the data asset
// "PemtarPresenterConfigScriptableObject_<N>x<N>" for a board of N boxes a side.
#include <nlohmann/json.hpp>

#include "board/PemtarConfig.h"
#include "engine/Vector2.h"
#include "engine/Vector3.h"

struct PemtarPresenterConfigScriptableObject {
    Vector3 cameraPosition;
    float cameraSize = 5;  // half the visible height, world units
    PemtarConfig pemtarConfig;
    Vector2 dotOrigin;
};

// Every field is required: a board laid out from guesses would be worse than a load that fails.
void from_json(const nlohmann::json& j, PemtarPresenterConfigScriptableObject& config);
