#pragma once
// The view of one line: a drawn line on the board, or the touch target of a line. It carries the
// line's looks: the shared materials (the newest line's shine, the fade of a line a capture
// redraws, the plain look), the gray picture of an older line, and the wiggle that refuses a
// press on a line that is already drawn.
//
// Materials are shared by every line view: the shine angle and the fade value are written to
// the shared material, so the sides of one capture fade together.
#include <functional>
#include <memory>

#include "board/LineModel.h"
#include "engine/Component.h"
#include "engine/Vector3.h"
#include "engine/world/Material.h"
#include "engine/world/SpriteRenderer.h"

class LinePresenter final : public Component {
public:
    static constexpr const char* ShineRotationProperty = "_ShineRotation";
    static constexpr const char* FullGlowDissolveFadeProperty = "_FullGlowDissolveFade";
    static constexpr float HorizontalShineRotation = 225;
    static constexpr float VerticalShineRotation = 45;
    static constexpr double FadeDuration = 0.5;

    // --- editor-set
    SpriteRenderer* spriteRenderer = nullptr;
    // Drawn over the line while it shines (none on touch targets): the material's look, which
    // the draw list cannot compute, as a picture per orientation.
    SpriteRenderer* shineRenderer = nullptr;
    std::shared_ptr<const Sprite> horizontalShineSprite, verticalShineSprite;
    float duration = 1;    // the wiggle's length and decay time, seconds
    float frequency = 3;   // swings per second
    float amplitude = 20;  // peak angle before decay, degrees
    std::shared_ptr<Material> defaultMaterial, shineMaterial, fullGlowDissolveFadeMaterial;

    LineModel lineModel;

    [[nodiscard]] SpriteRenderer* GetSpriteRenderer() const { return spriteRenderer; }

    // A refused pick: sounds every time, wiggles unless a wiggle runs.
    void OnPressSelectedLine();
    void UseShineMaterial(bool horizontal);
    // Fades the shared fade material from 1 to 0 over half a second, then calls done.
    void UseFullGlowDissolveFadeMaterial(std::function<void()> done);
    void UseDefaultMaterial();
    void UseGraySprite(std::shared_ptr<const Sprite> sprite);
    // 0: shine (horizontal); 1: fade; anything else: the plain look. For event bindings.
    void SwitchMaterial(int index);

    // e^(-t / T) * A * sin(2 pi f t), degrees.
    [[nodiscard]] static double DecayingSine(double time, double totalDuration, double frequency, double amplitude);

    [[nodiscard]] bool IsTweening() const { return isTweening; }
    [[nodiscard]] const Vector3& BoundsCenter() const { return boundsCenter; }

private:
    void SetMaterial(const std::shared_ptr<Material>& material);
    void ShowShine(bool horizontal);
    // Turns the object about boundsCenter so that its z rotation becomes `degrees`.
    void RotateTo(float degrees);

    Vector3 boundsCenter;
    bool isTweening = false;
};
