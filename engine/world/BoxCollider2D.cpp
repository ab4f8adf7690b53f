/*
 * Registers the box while enabled and tests points in the object's local space, where rotation and
 * scale need no separate handling.
 */
#include "engine/world/BoxCollider2D.h"

#include <cmath>

#include "engine/GameObject.h"
#include "engine/world/EnabledSet.h"

void BoxCollider2D::OnEnabled() { EnabledSet<BoxCollider2D>::Add(this); }
void BoxCollider2D::OnDisabled() { EnabledSet<BoxCollider2D>::Remove(this); }

bool BoxCollider2D::OverlapPoint(Vector2 worldPoint) const {
    const auto& object = GetGameObject();
    Vector3 scale = object.LossyScale();
    if (scale.x == 0 || scale.y == 0) return false;  // a flattened box covers nothing
    Vector3 local = object.InverseTransformPoint(Vector3(worldPoint, object.Position().z));
    // Edges count as inside: size 1 with no offset covers local -0.5 to 0.5.
    return std::abs(local.x - offset.x) <= size.x / 2 && std::abs(local.y - offset.y) <= size.y / 2;
}

float BoxCollider2D::WorldArea() const {
    Vector3 scale = GetGameObject().LossyScale();
    return std::abs(size.x * scale.x * size.y * scale.y);
}
