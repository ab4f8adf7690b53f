#pragma once
// GameExtensions: instantiating catalogue templates under a parent.
#include <string>

#include "engine/GameObject.h"
#include "engine/Task.h"
#include "engine/Vector3.h"
#include "engine/WeakRef.h"

namespace GameExtensions {

// Instantiates the catalogue template `key` at a world position and rotation (Euler angles)
// under `parent`. None, with a warning, for a key that can name no template or a failed
// instantiation.
[[nodiscard]] Task<WeakRef<GameObject>> InstantiateAssetAsync(std::string key, Vector3 position, Vector3 rotation,
                                                              WeakRef<GameObject> parent);
// The same under `parent`; with instantiateInWorldSpace the template's own position is kept
// as a world position, else it is taken relative to the parent.
[[nodiscard]] Task<WeakRef<GameObject>> InstantiateAssetAsync(std::string key, WeakRef<GameObject> parent,
                                                              bool instantiateInWorldSpace);

}  // namespace GameExtensions
