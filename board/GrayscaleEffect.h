#pragma once
// Greys out one picture of a seat whose player lost or left. While enabled it tints its
// object's image toward a dim grey by `effectFactor` (0 leaves the colours, 1 is fully grey)
// and, when it has one, shows `graySprite` in place of the picture; disabled, it puts the
// picture and its tint back.
#include <memory>

#include "engine/Color.h"
#include "engine/Component.h"
#include "engine/world/Sprite.h"

class Image;

class GrayscaleEffect final : public Component {
public:
    std::shared_ptr<const Sprite> graySprite;  // editor-set, optional: the picture in grey
    float effectFactor = 1;

    // The tint at `factor`: white at 0, the grey of a seat that is out at 1.
    [[nodiscard]] static Color TintAt(float factor);

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void OnUpdate() override;

private:
    void Apply();

    Image* image = nullptr;
    std::shared_ptr<const Sprite> ownSprite;
};
