// The economy's part of the login: the catalogue reply of 2,000 cosmetics and the three store
// lists of 500 entries each, read from their texts as the bulk fetch reads them. The goal is
// under 20 ms for the whole. Measured with the logger off and with its lines built (the
// shipped configuration writes them; the console itself is left out).
#include <benchmark/benchmark.h>

#include <string>

#include <nlohmann/json.hpp>

#include "economy/InventoryCatalogue.h"
#include "economy/StoreItem.h"
#include "engine/Console.h"
#include "framework/core/GlobalLogger.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

// Builds four reply texts once, a catalogue and three store lists, and then times turning them
// into game objects. The catalogue and the lists take their names from the same function, so the
// inventory list's rewards are names the catalogue also holds. One benchmark only parses the
// texts; the other two share a full read and differ just in log level, so comparing the three
// separates parsing, reading and log lines.
constexpr int kItems = 2000;
constexpr int kEntries = 500;
const char* const kSets[] = {"avatar", "frame", "banner", "logo", "badge", "line", "board", "sticker", "chat"};

// The index keeps names unique although the nine sets repeat: 1 gives cosmetic_frame_1 and 10
// gives cosmetic_frame_10. The 9 has to match the length of kSets.
std::string Name(int i) { return "cosmetic_" + std::string(kSets[i % 9]) + "_" + std::to_string(i); }

// Ten items to an element, each with the fields the server sends.
std::string Catalogue() {
    json items = json::array();
    json element = json::object();
    for (int i = 0; i < kItems; ++i) {
        json item{{"active", true},
                  {"category", kSets[i % 9]},
                  {"item_set", kSets[i % 9]},
                  {"rarity", i % 4},
                  {"string_properties", {{"artist", "studio"}}},
                  {"numeric_properties", {{"free", i % 50 == 0 ? 1 : 0}, {"level", i % 30}}},
                  {"cosmeticPurchaseStateConfig",
                   {{"cosmeticPurchaseState", i % 3}, {"source-panel", i % 3 == 1 ? "Popup_Progression" : ""},
                    {"description", "یک توضیح کوتاه"}}}};
        element[Name(i)] = std::move(item);
        // Only a full element is appended, so kItems must stay a multiple of ten or the last items
        // are lost; 2000 items make 200 elements. The exchange leaves an empty object for the next
        // ten.
        if (element.size() == 10) items.push_back(std::exchange(element, json::object()));
    }
    return json{{"items", items}}.dump();
}

std::string List(const char* word, bool packs) {
    json entries = json::array();
    for (int i = 0; i < kEntries; ++i) {
        // A pack carries its price as text and as a number, so i = 2 gives "25200" and 25200.
        // Other entries alternate currencies: i = 2 costs 12 coins, i = 3 costs 13 gems.
        json cost = packs ? json{{"sku", "com.vorlane.pemtar.pack" + std::to_string(i)},
                                 {"price", std::to_string(25000 + i * 100)},
                                 {"currencies", {{"price", 25000 + i * 100}}}}
                          : json{{"currencies", {{i % 2 ? "gems" : "coins", 10 + i}}}};
        json reward = packs ? json{{"currencies", {{"coins", 1000 + i}}}}
                            : json{{"inventory_items", {Name(i)}}};
        // Each entry is an object with one key, its own name, holding the cost and the reward.
        entries.push_back({{packs ? "com.vorlane.pemtar.pack" + std::to_string(i) : Name(i),
                            {{"cost", cost}, {"reward", reward}}}});
    }
    return json{{"category", word}, {"store_items", entries}}.dump();
}

void ReadAll(benchmark::State& state, LogLevel level) {
    const std::string catalogue = Catalogue();
    const std::string shop = List("shop", true);
    const std::string inventory = List("inventory", false);
    const std::string offer = List("offer", true);
    // Level and sink are shared by the whole process, so both are kept here and put back after the
    // loop for the benchmarks that follow.
    const auto previousLevel = GlobalLogger::Level;
    GlobalLogger::Level = level;
    auto previousSink = Console::SetSink([](ConsoleChannel, std::string_view) {});
    for (auto _ : state) {
        // A fresh catalogue for each pass, so no pass reads into one already filled; freeing it is
        // part of the measured time.
        InventoryCatalogue items;
        ReadInventoryCatalogue(ServerJson::ParseObject(catalogue, "catalogue"), items);
        auto shopList = StoreItem::ProcessEconomyJson(EconomyCategoryType::Shop, ServerJson::ParseObject(shop, "shop"));
        auto inventoryList = StoreItem::ProcessEconomyJson(EconomyCategoryType::Inventory,
                                                           ServerJson::ParseObject(inventory, "inventory"));
        auto offerList = StoreItem::ProcessEconomyJson(EconomyCategoryType::Offer, ServerJson::ParseObject(offer, "offer"));
        // A reader that dropped entries would look faster, so a wrong count is reported as an
        // error, which the program's main turns into status 1.
        if (items.Count() != kItems || shopList->Count() != kEntries || inventoryList->Count() != kEntries ||
            offerList->Count() != kEntries) {
            state.SkipWithError("a list came out short");
        }
        benchmark::DoNotOptimize(items);
        benchmark::DoNotOptimize(offerList);
    }
    Console::SetSink(std::move(previousSink));
    GlobalLogger::Level = previousLevel;
    state.counters["bytes"] = static_cast<double>(catalogue.size() + shop.size() + inventory.size() + offer.size());
}

// The JSON library's share: the four texts parsed, nothing read from them.
void BM_EconomyJsonParseOnly(benchmark::State& state) {
    // The texts are built before timing starts, so generating them costs the figure nothing.
    const std::string texts[] = {Catalogue(), List("shop", true), List("inventory", false), List("offer", true)};
    for (auto _ : state) {
        for (const auto& text : texts) benchmark::DoNotOptimize(ServerJson::ParseObject(text, "reply"));
    }
}

void BM_EconomyReadLoggerOff(benchmark::State& state) { ReadAll(state, LogLevel::Disabled); }
void BM_EconomyReadWithLogLines(benchmark::State& state) { ReadAll(state, LogLevel::Log); }

BENCHMARK(BM_EconomyJsonParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EconomyReadLoggerOff)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_EconomyReadWithLogLines)->Unit(benchmark::kMillisecond);

}  // namespace
