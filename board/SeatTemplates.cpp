/*
 * Registers the fold animation's template and then those of the player bar. The fold template is a
 * card picture, a particle burst and an animator whose single state plays a clip built in code.
 * The clip finds the card by its child name, and its timed events mark the shake and the burst.
 */
#include "board/SeatTemplates.h"

#include <memory>

#include "board/FoldAnimationEvent.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/AnimationClip.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"

namespace {

// The folded card rises over the seat, shakes, and bursts: the shake sounds at 0.45 s, the
// burst at 0.9 s.
std::shared_ptr<const AnimatorController> FoldController() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Fold";
    clip->length = 1.0f;
    // Keys are time and value: the card grows from 0.2 to 1.1 by 0.3 s and settles at 1 by 0.4 s.
    // "Card" must match the child's name in BuildFoldAnimation.
    clip->curves.push_back({"Card", AnimatedProperty::ScaleXY, {{0, 0.2f}, {0.3f, 1.1f}, {0.4f, 1}}});
    clip->curves.push_back({"Card", AnimatedProperty::LocalPositionY, {{0, 0}, {0.4f, 0.6f}}});
    clip->curves.push_back({"Card", AnimatedProperty::RotationZ,
                            {{0.45f, 0}, {0.55f, 12}, {0.65f, -12}, {0.75f, 8}, {0.85f, 0}}});
    clip->events.push_back({0.45f, "OnFoldingShake"});
    clip->events.push_back({0.9f, "OnFoldingFinished"});
    auto controller = std::make_shared<AnimatorController>();
    AnimatorState state;
    state.name = "Fold";
    state.clip = clip;
    controller->states.push_back(state);
    return controller;
}

void BuildFoldAnimation(AssetCatalogue& catalogue, GameObject& root) {
    auto& card = root.CreateChild("Card");
    auto& picture = card.AddComponent<SpriteRenderer>();
    picture.sprite = catalogue.LoadSprite("Board/TurnCard_Off");
    picture.sortingOrder = 40;
    auto& burst = root.CreateChild("Burst");
    auto& particles = burst.AddComponent<ParticleSystem>();
    particles.sprite = catalogue.LoadSprite("Board/Tracer_Spark");
    // Nothing may burst when the object appears; the event component gets the particles instead.
    particles.playOnAwake = false;
    particles.loop = false;
    particles.duration = 0.3f;
    // 80 a second for 0.3 s makes about 24 sparks.
    particles.rateOverTime = 80;
    particles.startLifetime = 0.6f;
    particles.startSpeed = 2;
    particles.startSize = 0.2f;
    // One above the card's 40, so the sparks draw over it.
    particles.sortingOrder = 41;
    auto& events = root.AddComponent<FoldAnimationEvent>();
    events.particle = &particles;
    auto& animator = root.AddComponent<Animator>();
    animator.controller = FoldController();
}

}  // namespace

void RegisterSeatTemplates(AssetCatalogue& catalogue) {
    // The builder keeps this pointer after the function returns, so the catalogue must outlive its
    // use.
    AssetCatalogue* source = &catalogue;
    catalogue.RegisterTemplate(SeatTemplateKeys::FoldAnimation,
                               [source](GameObject& root) { BuildFoldAnimation(*source, root); });
    RegisterPlayerBarTemplates(catalogue);
}
