/*
 * Starts a fold by placing a copy of the animation under the seat, and ends it by running the
 * stored completion, then destroying the copy.
 */
#include "board/FoldPathController.h"

#include "board/BoardSound.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/core/GlobalLogger.h"

void FoldPathController::DoPath(std::function<void()> action) {
    completedAction = std::move(action);
    BoardSound::Play(MoveSound);
    // The earlier fold's completion was overwritten above, so it will not run.
    if (auto* previous = instance.Get()) previous->Destroy();
    auto* catalogue = AssetCatalogue::Current();
    GameObject* copy = catalogue ? catalogue->Instantiate(foldAnimationPrefab, &GetGameObject()) : nullptr;
    if (!copy) {
        GlobalLogger::LogError("FoldPathController: the fold animation \"" + foldAnimationPrefab + "\" did not load");
        return;
    }
    instance = copy;
}

void FoldPathController::OnFoldingFinished() {
    // The completion may destroy this component, so the weak reference is tested before members
    // are touched again.
    WeakRef<FoldPathController> alive(this);
    if (completedAction) {
        const auto action = completedAction;  // kept: the completion of the last start stays
        action();
        if (!alive) return;
    }
    if (auto* copy = instance.Get()) copy->Destroy();
    instance.Reset();
}
