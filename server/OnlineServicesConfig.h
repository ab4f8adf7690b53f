#pragma once
// The online-services document: where the game server and the voice server are, kept remotely
// so servers can move without a new build. Every key that is present is converted (a number or
// a flag may also come as text); a missing key takes its own fallback, which is not always the
// built-in document's value.
#include <string>

#include "sdk/nakama/NakamaResult.h"
#include "server/NakamaConnectionData.h"
#include "server/PhotonAppSettings.h"

struct OnlineServicesConfig {
    NakamaConnectionData connection;
    PhotonAppSettings voice;

    static constexpr double kFetchTimeoutSeconds = 5;

    // The document built into the client (the deployment's values), as JSON text.
    [[nodiscard]] static std::string BuiltInDocument();
    // From the fetched text, or the built-in document when it is missing or empty. Without
    // purchasing (`hasPurchase` false) the connection time limit is doubled. A text that is no
    // JSON object or a present key that does not convert is an error (logged).
    [[nodiscard]] static NakamaResult<OnlineServicesConfig> Build(const std::string& fetched, bool hasPurchase);
};
