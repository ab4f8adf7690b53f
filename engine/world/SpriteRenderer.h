#pragma once
// Draws a sprite in the world at its object's transform, the sprite's pivot on the object's
// position. The size is the sprite's world size (its pixels over its pixels per unit) times the
// object's scale.
#include <memory>

#include "engine/Color.h"
#include "engine/world/Material.h"
#include "engine/world/Renderer2D.h"
#include "engine/world/Sprite.h"

// Simple: the sprite at its own size. Sliced: a nine-slice sprite stretched to `size`, its
// borders kept at the sprite's scale (a board card of any size keeps its round corners).
enum class SpriteDrawMode { Simple, Sliced };

class SpriteRenderer : public Renderer2D {
public:
    std::shared_ptr<const Sprite> sprite;
    SpriteDrawMode drawMode = SpriteDrawMode::Simple;
    Vector2 size{1, 1};  // sliced: world units at scale 1
    Color color = Color::White();
    bool flipX = false;
    bool flipY = false;
    // Shared with other renderers; its tint multiplies `color`, its texture replaces the sprite.
    std::shared_ptr<Material> sharedMaterial;

    // The world-space box around the drawn sprite (a point at the object's position when there
    // is no sprite).
    [[nodiscard]] Rect Bounds() const;

    void Draw(const ScreenMapping& mapping, DrawList& list) const override;

private:
    const Sprite* Shown() const;
    Rect LocalRect(const Sprite& shown) const;
};
