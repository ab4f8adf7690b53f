/*
 * Turns the fold clip's named events into sound, particles and, after a delay, the end of the
 * fold. The end is reported upward to the controller on a parent object.
 */
#include "board/FoldAnimationEvent.h"

#include "board/BoardSound.h"
#include "board/FoldPathController.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"
#include "engine/world/ParticleSystem.h"
#include "engine/world/SpriteRenderer.h"

void FoldAnimationEvent::OnFoldingShake() { BoardSound::Play(ShakeSound); }

void FoldAnimationEvent::OnFoldingFinished() {
    if (particle) particle->Play();
    auto sprites = GetGameObject().GetComponentsInChildren<SpriteRenderer>(true);
    // Only the first sprite found is hidden.
    if (!sprites.empty()) sprites.front()->SetEnabled(false);
    // Bound to this object: a seat that closes before the second is up ends nothing.
    Tween::DelayedCall(this, FinishDelay, [this] {
        // The search starts at the parent, and the nearest controller wins.
        for (GameObject* parent = GetGameObject().Parent(); parent; parent = parent->Parent()) {
            if (auto* controller = parent->GetComponent<FoldPathController>()) {
                controller->OnFoldingFinished();
                return;
            }
        }
    });
}

// False means the name matched neither event; the comparison is exact.
bool FoldAnimationEvent::OnAnimationEvent(const AnimationEvent& event) {
    if (event.functionName == "OnFoldingShake") OnFoldingShake();
    else if (event.functionName == "OnFoldingFinished") OnFoldingFinished();
    else return false;
    return true;
}
