#pragma once
// The progression path's marker of one level: its number and the lock shown until reached.
#include <cstdint>

#include "engine/Component.h"
#include "engine/WeakRef.h"

class Text;

class PathLevelProgressions : public Component {
public:
    // Editor-set.
    WeakRef<Text> numberLevels;
    WeakRef<GameObject> locked;

    int32_t level = 0;

    void SetupLevel(int32_t level);
    void UnlockLevel();
};
