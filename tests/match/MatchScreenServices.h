#pragma once
// The services the online match screen finds, registered as the client's start registers them
// (event broker, analytics, game-server facade, asset and cosmetic loaders), for scene tests and
// gallery cases that run without the start-up.
#include <memory>

#include "engine/assets/AssetCatalogue.h"
#include "framework/assets/AssetLoader.h"
#include "framework/analytics/BIManager.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/EventBroker.h"
#include "framework/settings/GameConfig.h"
#include "framework/core/ServiceLocator.h"
#include "server/NakamaManager.h"

inline std::shared_ptr<NakamaManager> RegisterMatchScreenServices(AssetCatalogue& catalogue) {
    ServiceLocator::Clear();
    ServiceLocator::Init();
    ServiceLocator::Register(std::make_shared<EventBroker>());
    ServiceLocator::Register(std::make_shared<BIManager>(Market::Website, false));
    auto nakama = std::make_shared<NakamaManager>();
    ServiceLocator::Register(nakama);
    auto assets = std::make_shared<AssetLoader>();
    ServiceLocator::Register(assets);
    auto data = catalogue.LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject").WaitForCompletion();
    ServiceLocator::Register(std::make_shared<CosmeticLoader>(assets, data));
    return nakama;
}
