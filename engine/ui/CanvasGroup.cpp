/*
 * Combines the enabled canvas groups on an object and its ancestors: alphas multiply, while a
 * single refusal settles interaction or raycasts.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/GameObject.h"

namespace {
template <typename F>
bool AllGroups(const GameObject& object, F&& test) {
    for (const GameObject* node = &object; node; node = node->Parent()) {
        bool allowed = true;
        node->ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
            // A disabled group has no say, and after one refusal the object's other groups go
            // untested.
            if (allowed && group.IsEnabled() && !test(group)) allowed = false;
        });
        if (!allowed) return false;
    }
    return true;
}
}  // namespace

float CanvasGroup::AlphaOf(const GameObject& object) {
    float alpha = 1;
    AllGroups(object, [&](const CanvasGroup& g) {
        // Returning true below keeps the walk going to the root: 0.5 under 0.5 gives 0.25.
        alpha *= g.alpha;
        return true;
    });
    return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.interactable; });
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
    return AllGroups(object, [](const CanvasGroup& g) { return g.blocksRaycasts; });
}
