#pragma once
// The server's ad configuration: what a watched free-gem ad pays, the wait in seconds between two
// such rewards (-1 when the server names none), and the networks' weights (none when the reply
// has no list).
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "economy/AdDistributionData.h"
#include "server/VirtualCurrency.h"

struct ADConfigData {
    std::optional<VirtualCurrency> reward;
    int32_t duration = -1;
    std::shared_ptr<AdDistributionDatas> services;

    ADConfigData() = default;
    ADConfigData(std::optional<VirtualCurrency> reward, int32_t duration, std::shared_ptr<AdDistributionDatas> services)
        : reward(std::move(reward)), duration(duration), services(std::move(services)) {}
};
