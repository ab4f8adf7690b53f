// The inventory grid's two costs: filling it with 300 cosmetics (the plan, 300 cards made from
// the card template with their previews, titles and pop-ins, on the virtual clock), and one
// frame of the filled grid while it scrolls, drawn by the headless software renderer (goal:
// under 4 ms).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "economy/InventorySectionUI.h"
#include "engine/GameObject.h"
#include "engine/ui/ScrollRect.h"
#include "framework/assets/AssetLoader.h"
#include "framework/core/ServiceLocator.h"
#include "framework/cosmetics/CosmeticDataScriptableObject.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "server/NakamaManager.h"
#include "server/NakamaUserData.h"
#include "tests/support/SceneDriver.h"

namespace {

constexpr int kCosmetics = 300;

// A catalogue of `count` avatars under keys of their own, drawn with the build's two avatars;
// every third one owned, the rest sold for coins.
std::shared_ptr<NakamaManager> Catalogue(SceneDriver& driver, int count) {
    auto data = driver.Catalogue().LoadDataAsync<CosmeticDataScriptableObject>("CosmeticDataScriptableObject").WaitForCompletion();
    auto names = std::make_shared<CosmeticDataScriptableObject>(*data);
    auto nakama = std::make_shared<NakamaManager>();
    const char* pictures[] = {"cosmetic_avatar_default", "cosmetic_avatar_opponent_boy"};
    auto& store = nakama->economyDictionary[EconomyCategoryType::Inventory];
    for (int i = 0; i < count; ++i) {
        const std::string key = "avatar_" + std::to_string(i);
        auto item = std::make_shared<AvatarInventoryItem>();
        item->ItemName = pictures[i % 2];
        item->ItemSet = "avatar";
        item->ItemType = InventoryItemType::Avatar;
        item->RarityType = static_cast<InventoryRarityType>(i % 4);
        nakama->inventoryItemDictionary.Set(key, item);
        names->avatarCosmeticNameList.push_back(key);
        if (i % 3 == 0) {
            nakama->ownedInventoryItemList.push_back(key);
        } else {
            auto entry = std::make_shared<StoreItem>();
            entry->ItemName = key;
            entry->Cost.Currencies.push_back(CurrencyData{CurrencyType::Coin, 100 + i, std::nullopt});
            store.Set(key, entry);
        }
    }
    nakama->selfNakamaUserData = std::make_shared<NakamaUserData>("self-id", "sara", "سارا", "avatar_0", 9);
    auto assets = std::make_shared<AssetLoader>();
    ServiceLocator::Register(assets);
    ServiceLocator::Register(std::make_shared<CosmeticLoader>(assets, names));
    ServiceLocator::Register(nakama);
    return nakama;
}

InventorySectionUI& Grid(SceneDriver& driver) {
    auto* object = driver.Catalogue().Instantiate(InventorySectionUI::kTemplateKey, &driver.Stage());
    return *object->GetComponent<InventorySectionUI>();
}

// Frames until the fill has made its last card.
void Fill(SceneDriver& driver, InventorySectionUI& grid) {
    auto fill = grid.SetupInventorySection(InventoryItemType::Avatar, false);
    while (!fill.IsCompleted()) driver.Frames(1);
}

void BM_InventoryGridFill(benchmark::State& state) {
    SceneDriver driver(SceneDriver::Options{.render = false});
    Catalogue(driver, kCosmetics);
    auto& grid = Grid(driver);
    for (auto _ : state) {
        grid.ClearInventorySection();
        Fill(driver, grid);
    }
    state.counters["cards"] = static_cast<double>(grid.instantiatedCosmeticItem.size());
}
BENCHMARK(BM_InventoryGridFill)->Unit(benchmark::kMillisecond);

void BM_InventoryGridScrollingFrame(benchmark::State& state) {
    SceneDriver driver(SceneDriver::Options{.render = state.range(0) != 0});
    Catalogue(driver, kCosmetics);
    auto& grid = Grid(driver);
    Fill(driver, grid);
    driver.Step(1.5);  // titles in, pop-ins played, labels rendered and cached
    auto* scroll = grid.scrollRect.Get();
    float position = 1;
    float step = -0.01f;
    for (auto _ : state) {
        position += step;
        if (position <= 0 || position >= 1) step = -step;
        scroll->SetNormalizedPosition({0, position});
        driver.Frames(1);
    }
}
// (1): drawn; (0): the layout and the draw list alone.
BENCHMARK(BM_InventoryGridScrollingFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace
