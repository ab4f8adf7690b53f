#pragma once
// A rectangle that answers point queries (Physics2D), `size` world units at scale 1 centred on
// the object's position plus `offset`, turned and scaled with the object. Only an enabled
// collider on an active object answers.
#include <cstdint>

#include "engine/Component.h"
#include "engine/Vector2.h"

class BoxCollider2D : public Component {
public:
    Vector2 size{1, 1};
    Vector2 offset;

    [[nodiscard]] bool OverlapPoint(Vector2 worldPoint) const;
    // The covered area in world units (what the query's order compares).
    [[nodiscard]] float WorldArea() const;

    uint64_t enabledSequence = 0;  // kept by EnabledSet

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};
