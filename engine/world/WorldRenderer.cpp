#include "engine/world/WorldRenderer.h"

#include <algorithm>
#include <vector>

#include "engine/GameObject.h"
#include "engine/world/EnabledSet.h"
#include "engine/world/SortingLayers.h"

void WorldRenderer::Draw(const Camera& camera, DrawList& list, const std::function<bool(const Renderer2D&)>& skip) {
    list.clearColor = camera.backgroundColor;
    struct Item {
        const Renderer2D* renderer;
        int layer;
        float z;
    };
    // The list of the last frame lends its room to this one (a draw inside a draw finds none).
    static std::vector<Item> spare;
    std::vector<Item> items = std::move(spare);
    items.clear();
    const Scene* scene = &camera.GetGameObject().GetScene();
    for (const auto* r : EnabledSet<Renderer2D>::All()) {
        if (&r->GetGameObject().GetScene() != scene || (skip && skip(*r))) continue;
        items.push_back({r, SortingLayers::IndexOf(r->sortingLayerName), r->GetGameObject().Position().z});
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.renderer->sortingOrder != b.renderer->sortingOrder) return a.renderer->sortingOrder < b.renderer->sortingOrder;
        if (a.z != b.z) return a.z > b.z;
        return a.renderer->enabledSequence < b.renderer->enabledSequence;
    });
    ScreenMapping mapping{&camera};
    for (const auto& item : items) item.renderer->Draw(mapping, list);
    spare = std::move(items);
}
