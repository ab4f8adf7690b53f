#pragma once
// The fold on one seat of the player bar: a copy of the fold animation is placed under the
// seat and plays by itself; its finish event (FoldAnimationEvent) ends it, and the completion
// given to DoPath runs before the copy goes. One copy at a time: a second fold while one plays
// replaces it.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"

class GameObject;

class FoldPathController final : public Component {
public:
    static constexpr const char* MoveSound = "FOLD_MOVE";

    std::string foldAnimationPrefab;  // editor-set: the catalogue key of the fold animation

    WeakRef<GameObject> instance;
    std::function<void()> completedAction;

    void DoPath(std::function<void()> action);
    void OnFoldingFinished();
};
