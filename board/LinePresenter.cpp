/*
 * Puts a line view into one of its looks and plays the refusal wiggle. The look changes go through
 * SetMaterial, which assigns the material and hides the shine overlay, so a look that wants the
 * overlay must show it afterwards. The wiggle feeds a damped sine to RotateTo, step by step, about
 * a centre measured at the press.
 */
#include "board/LinePresenter.h"

#include <cmath>
#include <numbers>

#include "board/BoardSound.h"
#include "engine/Tween.h"
#include "framework/core/GlobalLogger.h"

// With the defaults of 1 s, 3 swings and 20 degrees, t = 1/12 gives e^(-1/12) * 20 * sin(pi/2),
// about 18.4 degrees. At t = 1 the sine is taken at 6 pi, so the wiggle ends at angle 0; a
// frequency times duration that is not a multiple of one half would leave the line tilted.
double LinePresenter::DecayingSine(double time, double totalDuration, double frequency, double amplitude) {
    return std::exp(-time / totalDuration) * amplitude * std::sin(2 * std::numbers::pi * frequency * time);
}

void LinePresenter::OnPressSelectedLine() {
    GlobalLogger::Log("OnPressSelectedLine");
    BoardSound::Play("MATCH-INVALID-LINE");
    if (spriteRenderer) boundsCenter = Vector3(spriteRenderer->Bounds().Center(), GetGameObject().Position().z);
    if (isTweening) return;
    isTweening = true;
    auto self = WeakRef(this);
    Tween::Float(this, 0, duration, duration,
                 [self](float t) {
                     auto* line = self.Get();
                     if (!line) return;
                     line->RotateTo(static_cast<float>(DecayingSine(t, line->duration, line->frequency, line->amplitude)));
                 })
        .OnComplete([self] {
            if (auto* line = self.Get()) line->isTweening = false;
        });
}

void LinePresenter::RotateTo(float degrees) {
    auto& object = GetGameObject();
    Vector3 angles = object.EulerAngles();
    // Only the turn still missing is applied to the position: going from 10 to 15 degrees moves it
    // 5 degrees round the centre.
    const float delta = degrees - angles.z;
    const float radians = delta * std::numbers::pi_v<float> / 180;
    const float c = std::cos(radians), s = std::sin(radians);
    const Vector3 offset = object.Position() - boundsCenter;
    object.SetPosition({boundsCenter.x + offset.x * c - offset.y * s, boundsCenter.y + offset.x * s + offset.y * c,
                        object.Position().z});
    angles.z = degrees;
    object.SetEulerAngles(angles);
}

void LinePresenter::SetMaterial(const std::shared_ptr<Material>& material) {
    if (spriteRenderer) spriteRenderer->sharedMaterial = material;
    if (shineRenderer) shineRenderer->SetEnabled(false);
}

void LinePresenter::UseShineMaterial(bool horizontal) {
    // SetMaterial comes first because it hides the overlay that ShowShine switches on.
    SetMaterial(shineMaterial);
    if (shineMaterial) {
        shineMaterial->SetFloat(ShineRotationProperty, horizontal ? HorizontalShineRotation : VerticalShineRotation);
    }
    ShowShine(horizontal);
}

void LinePresenter::ShowShine(bool horizontal) {
    if (!shineRenderer || !spriteRenderer || !spriteRenderer->sprite) return;
    const auto& source = horizontal ? horizontalShineSprite : verticalShineSprite;
    if (!source) return;
    // Anchored where the line is, so it grows and stands with it.
    shineRenderer->sprite = source->WithPivot(spriteRenderer->sprite->NormalizedPivot());
    shineRenderer->SetEnabled(true);
}

void LinePresenter::UseFullGlowDissolveFadeMaterial(std::function<void()> done) {
    SetMaterial(fullGlowDissolveFadeMaterial);
    // The tween holds the material itself, so writing the value needs nothing of this view.
    // OutQuad fades fast at first: after 0.25 s the value is already 1 - 0.75 = 0.25.
    auto material = fullGlowDissolveFadeMaterial;
    Tween::Float(this, 1, 0, FadeDuration,
                 [material](float value) {
                     if (material) material->SetFloat(FullGlowDissolveFadeProperty, value);
                 })
        .SetEase(Ease::OutQuad)
        .OnComplete([done = std::move(done)] {
            if (done) done();
        });
}

void LinePresenter::UseDefaultMaterial() { SetMaterial(defaultMaterial); }

void LinePresenter::UseGraySprite(std::shared_ptr<const Sprite> sprite) {
    if (spriteRenderer) spriteRenderer->sprite = std::move(sprite);
    UseDefaultMaterial();
}

void LinePresenter::SwitchMaterial(int index) {
    switch (index) {
        case 0: UseShineMaterial(true); break;
        case 1: UseFullGlowDissolveFadeMaterial([] {}); break;
        default: UseDefaultMaterial(); break;
    }
}
