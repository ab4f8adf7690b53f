// Whatever the server sends as the catalogue, the parser ends in items or a ServerJsonError:
// nothing else escapes, nothing crashes, and every item it keeps is of a kind and carries its
// own name.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/InventoryCatalogue.h"
#include "framework/core/GlobalLogger.h"
#include "server/ServerJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlobalLogger::Level = LogLevel::Disabled;
    const auto reply = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (reply.is_discarded()) return 0;
    InventoryCatalogue catalogue;
    try {
        ReadInventoryCatalogue(reply, catalogue);
    } catch (const ServerJsonError&) {
    }
    for (const auto& [name, item] : catalogue) {
        if (!item || item->ItemName != name || item->ItemType == InventoryItemType::None) std::abort();
        if (item->IsFree && (!item->NumericProperties || item->NumericProperties->at("free") != 1)) std::abort();
        (void)item->ToString();
    }
    return 0;
}
