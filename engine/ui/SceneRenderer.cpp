#include "engine/ui/SceneRenderer.h"

#include <unordered_map>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiWalk.h"
#include "engine/world/WorldRenderer.h"

SceneRenderer::SceneRenderer(const Scene* scene, MainLoop* loop) : scene(scene) {
    if (loop) hook = loop->AddHook(LoopPhase::Draw, [this] { BuildFrame(); });
}

void SceneRenderer::BuildFrame() { BuildInto(frame); }

void SceneRenderer::Build(const Scene* scene, DrawList& list) {
    SceneRenderer(scene, nullptr).BuildInto(list);
}

bool SceneRenderer::RendererUnderCanvas(const GameObject& object) {
    // Renderers of one parent mostly come one after another (a board's lines, then its dots).
    if (object.GetComponent<Canvas>()) return true;
    const GameObject* parent = object.Parent();
    if (parent != lastParent || !parent) {
        lastParent = parent;
        lastParentUnder = UnderCanvas(parent);
    }
    return lastParentUnder;
}

bool SceneRenderer::UnderCanvas(const GameObject* node) {
    if (!node) return false;
    // A new entry's frame is 0, which no built frame has. The walk up may add entries: a
    // reference into the map stays valid through that.
    UnderCanvasAnswer& answer = underCanvas.try_emplace(node).first->second;
    if (answer.frame == builtFrames) return answer.under;
    const bool under = node->GetComponent<Canvas>() != nullptr || UnderCanvas(node->Parent());
    answer = {builtFrames, under};
    ++answeredThisFrame;
    return under;
}

void SceneRenderer::BuildInto(DrawList& list) {
    list.Clear();
    list.clearColor = Color::Black();
    Camera* camera = Camera::Main();
    if (camera && (!scene || &camera->GetGameObject().GetScene() == scene)) {
        // Renderers under a canvas (particles of a dialog) are drawn with their canvas. Entries of
        // objects gone long ago (an old object's address may come back as a new one's, and is
        // then asked again) are let go when they outnumber the frame's own.
        ++builtFrames;
        if (underCanvas.size() > 2 * answeredThisFrame + 256) underCanvas.clear();
        answeredThisFrame = 0;
        lastParent = nullptr;
        WorldRenderer::Draw(*camera, list,
                            [this](const Renderer2D& r) { return RendererUnderCanvas(r.GetGameObject()); });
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
