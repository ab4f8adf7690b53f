#pragma once
// The build's cosmetics and the asset loader, registered for a scene: what every screen that
// shows a player's avatar, frame, board, line or level star looks up.
#include <memory>

#include "framework/assets/AssetLoader.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticDataScriptableObject.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "tests/support/SceneDriver.h"

inline void RegisterCosmeticServices(SceneDriver& driver) {
    auto data = driver.Catalogue()
                    .LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject")
                    .WaitForCompletion();
    ServiceLocator::Register(std::make_shared<CosmeticLoader>(std::make_shared<AssetLoader>(), data));
    ServiceLocator::Register(std::make_shared<AssetLoader>());
}
