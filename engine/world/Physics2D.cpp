/*
 * Tests each enabled collider against the point and sorts the hits, so the single query is just
 * the front of the full list.
 */
#include "engine/world/Physics2D.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/world/EnabledSet.h"

std::vector<BoxCollider2D*> Physics2D::OverlapPointAll(Vector2 worldPoint) {
    std::vector<BoxCollider2D*> hits;
    for (auto* collider : EnabledSet<BoxCollider2D>::All()) {
        if (collider->OverlapPoint(worldPoint)) hits.push_back(collider);
    }
    std::stable_sort(hits.begin(), hits.end(), [](const BoxCollider2D* a, const BoxCollider2D* b) {
        float za = a->GetGameObject().Position().z, zb = b->GetGameObject().Position().z;
        // Exact comparisons, without a tolerance, keep the ordering consistent for the sort; a
        // near-equal rule could make a tie with b and b with c, yet not a with c.
        if (za != zb) return za < zb;
        float areaA = a->WorldArea(), areaB = b->WorldArea();
        if (areaA != areaB) return areaA < areaB;
        return a->enabledSequence > b->enabledSequence;
    });
    return hits;
}

BoxCollider2D* Physics2D::OverlapPoint(Vector2 worldPoint) {
    auto hits = OverlapPointAll(worldPoint);
    return hits.empty() ? nullptr : hits.front();
}
