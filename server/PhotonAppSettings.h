#pragma once
// The voice service's connection settings, from the online-services document.
#include <cstdint>
#include <string>

struct PhotonAppSettings {
    std::string Server;  // the voice server's address
    int32_t Port = 5055;
    bool UseNameServer = true;  // the voice library's defaults until the document is read
    int32_t Protocol = 0;       // the transport protocol's number (0: UDP)
    bool EnableProtocolFallback = true;
    bool EnableLobbyStatistics = false;

    friend bool operator==(const PhotonAppSettings&, const PhotonAppSettings&) = default;
};
