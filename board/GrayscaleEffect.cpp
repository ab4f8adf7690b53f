#include "board/GrayscaleEffect.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"

namespace {
constexpr Color kOutGrey{0.55f, 0.57f, 0.62f, 1};
}  // namespace

Color GrayscaleEffect::TintAt(float factor) {
    const float f = std::clamp(factor, 0.0f, 1.0f);
    return {1 + (kOutGrey.r - 1) * f, 1 + (kOutGrey.g - 1) * f, 1 + (kOutGrey.b - 1) * f, 1};
}

void GrayscaleEffect::OnCreated() { image = GetGameObject().GetComponent<Image>(); }

void GrayscaleEffect::OnEnabled() { Apply(); }

// The factor may change while the effect is on.
void GrayscaleEffect::OnUpdate() { Apply(); }

void GrayscaleEffect::Apply() {
    if (!image) return;
    image->tint = TintAt(effectFactor);
    if (graySprite && image->sprite != graySprite) {
        ownSprite = image->sprite;  // a picture set while greyed comes back when the effect goes
        image->sprite = graySprite;
    }
}

void GrayscaleEffect::OnDisabled() {
    if (!image) return;
    image->tint = Color::White();
    if (graySprite && image->sprite == graySprite) image->sprite = ownSprite;
}
