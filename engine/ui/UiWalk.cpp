/*
 * Flattens the enabled canvases into one list of draw items, back to front. Root canvases and
 * those that override their sorting become units; roots are first fitted and laid out on request,
 * because clip boxes are computed from the rectangles during the walk. The sorted units then
 * append to one shared vector. Items hold plain pointers, so the list is usable only while those
 * components live.
 */
#include "engine/ui/UiWalk.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/world/EnabledSet.h"
#include "engine/world/Renderer2D.h"
#include "engine/world/SortingLayers.h"

namespace {
void Walk(const GameObject& object, const Canvas& unit, const ScreenMapping& mapping, float alpha,
          std::vector<UiItem>& out, bool isUnitRoot) {
    if (!object.ActiveInHierarchy()) return;
    // Without this flag, a unit that overrides its sorting would turn back at its own canvas and
    // list nothing.
    if (!isUnitRoot) {
        // A nested canvas that overrides its sorting is a unit of its own.
        if (auto* canvas = object.GetComponent<Canvas>(); canvas && canvas->IsEnabled() && canvas->overrideSorting) return;
    }
    // `alpha` is this call's copy, so a group fades this object and its descendants, not its
    // siblings: 0.5 passed in with a group of 0.5 gives 0.25.
    object.ForEachComponent<CanvasGroup>([&](const CanvasGroup& group) {
        if (group.IsEnabled()) alpha *= group.alpha;
    });
    object.ForEachComponent<Graphic>([&](const Graphic& graphic) {
        if (graphic.IsEnabled()) out.push_back({UiItem::Kind::Graphic, &graphic, nullptr, &unit, mapping, alpha, {}});
    });
    object.ForEachComponent<Renderer2D>([&](const Renderer2D& renderer) {
        if (renderer.IsEnabled()) out.push_back({UiItem::Kind::Renderer, nullptr, &renderer, &unit, mapping, alpha, {}});
    });
    auto* mask = object.GetComponent<RectMask2D>();
    auto* rect = object.GetComponent<RectTransform>();
    bool clips = mask && mask->IsEnabled() && rect;
    // Pushed after the object's own items, so the mask clips its descendants but not itself.
    if (clips) {
        UiItem push{UiItem::Kind::PushClip, nullptr, nullptr, &unit, mapping, alpha, {}};
        push.clip = BoundsOf(PlaceOnScreen(object, rect->GetRect(), rect->Pivot(), mapping));
        out.push_back(push);
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) Walk(*object.GetChild(i), unit, mapping, alpha, out, false);
    if (clips) out.push_back({UiItem::Kind::PopClip, nullptr, nullptr, &unit, mapping, alpha, {}});
}

// Starts at the parent because Walk multiplies in the unit's own groups.
float AncestorAlpha(const GameObject& object) {
    return object.Parent() ? CanvasGroup::AlphaOf(*object.Parent()) : 1.0f;
}
}  // namespace

std::vector<UiItem> WalkCanvases(const Scene* scene, bool layOut) {
    std::vector<Canvas*> units;
    for (auto* canvas : EnabledSet<Canvas>::All()) {
        if (scene && &canvas->GetGameObject().GetScene() != scene) continue;
        if (canvas->IsRootCanvas()) {
            if (layOut) {
                canvas->FitToScreen();
                if (auto* rt = canvas->GetGameObject().GetComponent<RectTransform>()) {
                    LayoutRebuilder::ForceRebuildLayoutImmediate(*rt);
                }
            }
            units.push_back(canvas);
        } else if (canvas->overrideSorting) {
            // Walk turns back at these canvases, so their contents are not listed twice. A nested
            // canvas without overrideSorting stays in its enclosing unit.
            units.push_back(canvas);
        }
    }
    // In one layer, orders 5, 0, 5 enabled in that sequence become 0, then the earlier 5, then the
    // later 5 on top.
    std::stable_sort(units.begin(), units.end(), [](const Canvas* a, const Canvas* b) {
        int la = SortingLayers::IndexOf(a->sortingLayerName), lb = SortingLayers::IndexOf(b->sortingLayerName);
        if (la != lb) return la < lb;
        if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
        return a->enabledSequence < b->enabledSequence;
    });
    std::vector<UiItem> items;
    for (auto* unit : units) {
        const auto& object = unit->GetGameObject();
        if (!object.ActiveInHierarchy()) continue;
        Walk(object, *unit, unit->Mapping(), AncestorAlpha(object), items, true);
    }
    return items;
}
