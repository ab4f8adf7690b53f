#pragma once
// The game configuration the server returns after login. For now it keeps what it is built
// from; reading the configuration comes with the login work.
#include <cstdint>
#include <string>
#include <utility>

#include "framework/IService.h"
#include "framework/Market.h"

class GameConfigurationManager : public IService {
public:
    GameConfigurationManager(::Market market, int32_t apkVersionCode, int32_t gameplayVersionCode, std::string deviceId)
        : Market(market), ApkVersionCode(apkVersionCode), GameplayVersionCode(gameplayVersionCode),
          DeviceID(std::move(deviceId)) {}

    ::Market Market;
    int32_t ApkVersionCode;
    int32_t GameplayVersionCode;
    std::string DeviceID;
};
