#pragma once
// Builds each frame's draw list: the world through the main camera, then the canvases by sorting
// layer and order (laid out first). Hooks the loop's Draw phase; a backend presents the list
// from its own hook registered after this one, or reads LastFrame(). Headless tests read the
// list directly.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <unordered_map>

#include "engine/MainLoop.h"
#include "engine/render/DrawList.h"

class GameObject;
class Scene;

class SceneRenderer {
public:
    // `scene` null: every scene's canvases. `loop` null: frames are built by calling BuildFrame.
    explicit SceneRenderer(const Scene* scene = nullptr, MainLoop* loop = MainLoop::Current());

    void BuildFrame();
    // Writes one frame of the scene into `list` (cleared first).
    void BuildInto(DrawList& list);
    // The same through a renderer made for this one frame.
    static void Build(const Scene* scene, DrawList& list);
    const DrawList& LastFrame() const { return frame; }

private:
    bool RendererUnderCanvas(const GameObject& object);
    bool UnderCanvas(const GameObject* node);

    const Scene* scene;
    // Whether an object is under a canvas, asked once an object a frame: renderers share their
    // ancestors (a board's lines and dots). An answer holds for the frame it was found in; the
    // entries stay from frame to frame, so a frame allocates nothing for the objects it meets again.
    struct UnderCanvasAnswer {
        uint64_t frame = 0;
        bool under = false;
    };
    std::unordered_map<const GameObject*, UnderCanvasAnswer> underCanvas;
    const GameObject* lastParent = nullptr;  // this frame's last parent asked about, and its answer
    bool lastParentUnder = false;
    uint64_t builtFrames = 0;
    size_t answeredThisFrame = 0;
    DrawList frame;
    LoopHook hook;
};
