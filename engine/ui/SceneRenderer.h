#pragma once
// Builds each frame's draw list: the world through the main camera, then the canvases by sorting
// layer and order (laid out first). Hooks the loop's Draw phase; a backend presents the list
// from its own hook registered after this one, or reads LastFrame(). Headless tests read the
// list directly.
#include <functional>

#include "engine/MainLoop.h"
#include "engine/render/DrawList.h"

class Scene;

class SceneRenderer {
public:
    // `scene` null: every scene's canvases. `loop` null: frames are built by calling BuildFrame.
    explicit SceneRenderer(Scene* scene = nullptr, MainLoop* loop = MainLoop::Current());

    void BuildFrame();
    // Writes one frame of the scene into `list` (cleared first).
    static void Build(const Scene* scene, DrawList& list);
    const DrawList& LastFrame() const { return frame; }

private:
    Scene* scene;
    DrawList frame;
    LoopHook hook;
};
