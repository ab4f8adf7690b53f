#pragma once
// Base of everything the world draws through the camera: sprite renderers, line renderers,
// world texts and particle systems. The world is drawn by sorting layer, then sorting order,
// then farther objects first (larger z, the camera looks along +z), then in the order the
// renderers were enabled.
#include <cstdint>
#include <string>

#include "engine/Component.h"
#include "engine/render/DrawList.h"
#include "engine/world/ScreenMapping.h"

class Renderer2D : public Component {
public:
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Adds this renderer's commands; `mapping` takes world points to the screen.
    virtual void Draw(const ScreenMapping& mapping, DrawList& list) const = 0;

    uint64_t enabledSequence = 0;  // kept by EnabledSet

protected:
    void OnEnabled() override;
    void OnDisabled() override;
};
