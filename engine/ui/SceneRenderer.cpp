#include "engine/ui/SceneRenderer.h"

#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiWalk.h"
#include "engine/world/WorldRenderer.h"

SceneRenderer::SceneRenderer(Scene* scene, MainLoop* loop) : scene(scene) {
    if (loop) hook = loop->AddHook(LoopPhase::Draw, [this] { BuildFrame(); });
}

void SceneRenderer::BuildFrame() { Build(scene, frame); }

void SceneRenderer::Build(const Scene* scene, DrawList& list) {
    list.Clear();
    list.clearColor = Color::Black();
    Camera* camera = Camera::Main();
    if (camera && (!scene || &camera->GetGameObject().GetScene() == scene)) {
        // Renderers under a canvas (particles of a dialog) are drawn with their canvas. Renderers
        // share their ancestors (a board's lines and dots), so each object is asked once a frame.
        static std::unordered_map<const GameObject*, bool> underCanvas;
        underCanvas.clear();
        const auto isUnderCanvas = [](const auto& self, const GameObject* node) -> bool {
            if (!node) return false;
            if (const auto known = underCanvas.find(node); known != underCanvas.end()) return known->second;
            const bool under = node->GetComponent<Canvas>() != nullptr || self(self, node->Parent());
            underCanvas.emplace(node, under);
            return under;
        };
        WorldRenderer::Draw(*camera, list,
                            [&](const Renderer2D& r) { return isUnderCanvas(isUnderCanvas, &r.GetGameObject()); });
    }
    for (const auto& item : WalkCanvases(scene)) {
        switch (item.kind) {
            case UiItem::Kind::Graphic: item.graphic->Draw({item.mapping, item.alpha, &list}); break;
            case UiItem::Kind::Renderer: item.renderer->Draw(item.mapping, list); break;
            case UiItem::Kind::PushClip: list.Add(DrawPushClip{item.clip}); break;
            case UiItem::Kind::PopClip: list.Add(DrawPopClip{}); break;
        }
    }
}
