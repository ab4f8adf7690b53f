// Whatever the server sends as a store list, the parser ends in a list, none, or a
// ServerJsonError for each of the three lists: nothing else escapes and nothing crashes.
#include <cstdint>
#include <cstdlib>
#include <string>

#include <nlohmann/json.hpp>

#include "economy/StoreItem.h"
#include "framework/core/GlobalLogger.h"
#include "server/ServerJson.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    GlobalLogger::Level = LogLevel::Disabled;
    const auto reply = nlohmann::ordered_json::parse(data, data + size, nullptr, false);
    if (reply.is_discarded()) return 0;
    for (auto category : {EconomyCategoryType::Shop, EconomyCategoryType::Inventory, EconomyCategoryType::Offer}) {
        try {
            const auto list = StoreItem::ProcessEconomyJson(category, reply);
            if (!list) continue;
            for (const auto& [name, entry] : *list) {
                if (!entry || entry->ItemName != name) std::abort();
                (void)entry->ToString();
            }
        } catch (const ServerJsonError&) {
        }
    }
    return 0;
}
