#pragma once
// The build's market, version codes and device id, and the voice service's settings, for the
// rest of the client.
#include <cstdint>
#include <string>
#include <utility>

#include "framework/core/IService.h"
#include "framework/settings/Market.h"
#include "server/PhotonAppSettings.h"

class GameConfigurationManager : public IService {
public:
    GameConfigurationManager(::Market market, int32_t apkVersionCode, int32_t gameplayVersionCode, std::string deviceId)
        : Market(market), ApkVersionCode(apkVersionCode), GameplayVersionCode(gameplayVersionCode),
          DeviceID(std::move(deviceId)) {}

    ::Market Market;
    int32_t ApkVersionCode;
    int32_t GameplayVersionCode;
    std::string DeviceID;
    // The voice library's defaults until the login stores the online-services document's.
    PhotonAppSettings PhotonAppSetting;
};
