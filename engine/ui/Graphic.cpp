/*
 * Gives a graphic its rectangle, adding a RectTransform when it has none, and tests points against
 * it.
 */
#include "engine/ui/Graphic.h"

#include "engine/GameObject.h"
#include "engine/ui/RectTransform.h"

RectTransform& Graphic::Rect() const {
    auto* rt = GetGameObject().GetComponent<RectTransform>();
    if (!rt) rt = &GetGameObject().AddComponent<RectTransform>();
    return *rt;
}

bool Graphic::Contains(Vector2 localPoint) const { return Rect().GetRect().Contains(localPoint); }
