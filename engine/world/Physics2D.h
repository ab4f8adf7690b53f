#pragma once
// Point queries over the enabled 2D colliders. The hits come in this order:
//   1. nearer the camera first: smaller world z (the camera looks along +z);
//   2. then the smaller collider first: a dot's small box wins over the long box of a line that
//      reaches under it;
//   3. then the collider enabled last first (what was made later lies on top).
#include <vector>

#include "engine/Vector2.h"
#include "engine/world/BoxCollider2D.h"

class Physics2D {
public:
    // The first hit, or null.
    [[nodiscard]] static BoxCollider2D* OverlapPoint(Vector2 worldPoint);
    [[nodiscard]] static std::vector<BoxCollider2D*> OverlapPointAll(Vector2 worldPoint);
};
