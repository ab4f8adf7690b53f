#pragma once
// The colour fill of a captured box.
#include "engine/Component.h"
#include "engine/world/SpriteRenderer.h"

class BoxPresenter final : public Component {
public:
    SpriteRenderer* spriteRenderer = nullptr;  // editor-set
    [[nodiscard]] SpriteRenderer* GetSpriteRenderer() const { return spriteRenderer; }
};
