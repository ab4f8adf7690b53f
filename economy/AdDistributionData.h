#pragma once
// The ad networks and the weight of each in the draw that picks one for an ad; the server's ad
// configuration lists them under "services".
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

enum class Services : int32_t { Tapsell = 0, Adivery = 1, Count = 2 };

struct AdDistributionData {
    int32_t service = 0;         // "service"
    int32_t Chance = 0;          // "Chance": points out of 100 of the first pick, weight of the fallback
    int32_t fallbackChance = 0;  // "fallback_chance": orders the fallback list

    // `service` capped at 1 from above: 0 the first network, 1 or more the second, below 0 none.
    [[nodiscard]] std::optional<Services> serviceType() const {
        if (service < 0) return std::nullopt;
        return service == 0 ? Services::Tapsell : Services::Adivery;
    }
};

// The configuration's "services" list. The manager's lists share these entries: an entry is
// found again by identity, so two entries with equal values stay two entries.
struct AdDistributionDatas {
    std::vector<std::shared_ptr<AdDistributionData>> data;
};
