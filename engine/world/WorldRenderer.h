#pragma once
// Draws the enabled world renderers of the camera's scene through the camera, in the world's
// sorting order (Renderer2D.h). `skip` leaves out renderers someone else draws (those under a
// canvas).
#include <functional>

#include "engine/render/DrawList.h"
#include "engine/world/Camera.h"
#include "engine/world/Renderer2D.h"

class WorldRenderer {
public:
    static void Draw(const Camera& camera, DrawList& list, const std::function<bool(const Renderer2D&)>& skip = {});
};
