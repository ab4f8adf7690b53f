/*
 * Produces the connection settings for the game server and the voice server from one JSON text. An
 * empty text is replaced by a document generated from the deployment settings, and both then take
 * the same parsing path. Values are read key by key with separate fallbacks, then the port and the
 * time limit are range-checked before a result is handed out.
 */
#include "server/OnlineServicesConfig.h"

#include <nlohmann/json.hpp>

#include "server/DeploymentSettings.h"
#include "server/ServerJson.h"

using json = nlohmann::ordered_json;

std::string OnlineServicesConfig::BuiltInDocument() {
    const auto& deployment = DeploymentSettings::Shared();
    return json{
        {"scheme_nakama", "http"},
        {"host_nakama", deployment.gameServerHost},
        {"port_nakama", deployment.gameServerPort},
        {"server_key_nakama", deployment.gameServerKey},
        {"nakama_connection_duration_limit_ms", 10000},
        {"server_photon", deployment.voiceServerHost},
        {"port_photon", 5055},
        {"UseNameServer_photon", false},
        {"Protocol_photon", 0},
        {"EnableProtocolFallback_photon", false},
        {"EnableLobbyStatistics_photon", false},
    }.dump();
}

// The work runs inside the callback given to ReadServerJson, so a ServerJsonError thrown by the
// parsing, by a reader or by a range check ends the build with no partly filled config returned.
NakamaResult<OnlineServicesConfig> OnlineServicesConfig::Build(const std::string& fetched, bool hasPurchase) {
    return ReadServerJson<OnlineServicesConfig>("OnlineServicesConfig", [&] {
        const auto& deployment = DeploymentSettings::Shared();
        // Only an empty text selects the built-in document. A text that is present but malformed
        // is an error and does not fall back to it.
        const json document = ServerJson::ParseObject(fetched.empty() ? BuiltInDocument() : fetched, "document");
        using namespace ServerJson;
        OnlineServicesConfig config;
        // A document without this key gets the second voice host, while the built-in document
        // names the first one.
        config.voice.Server = ReadString(document, "server_photon", deployment.secondVoiceServerHost);
        config.voice.Port = ReadInt32(document, "port_photon", 5055);
        config.voice.UseNameServer = ReadBool(document, "UseNameServer_photon", false);
        config.voice.Protocol = ReadInt32(document, "Protocol_photon", 0);
        config.voice.EnableProtocolFallback = ReadBool(document, "EnableProtocolFallback_photon", false);
        config.voice.EnableLobbyStatistics = ReadBool(document, "EnableLobbyStatistics_photon", false);

        config.connection.Scheme = ReadString(document, "scheme_nakama", "http");
        config.connection.Host = ReadString(document, "host_nakama", deployment.gameServerHost);
        config.connection.Port = ReadInt32(document, "port_nakama", 7350);
        config.connection.ServerKey = ReadString(document, "server_key_nakama", deployment.gameServerKey);
        // With the built-in document the limit is 10000, or 20000 without purchasing; a fetched
        // document lacking the key gives 3000, or 6000. The highest accepted value, 3600000,
        // doubles to 7200000, which still fits an int32_t.
        const int32_t limit = ReadInt32(document, "nakama_connection_duration_limit_ms", 3000);
        if (config.connection.Port <= 0 || config.connection.Port > 65535) throw ServerJsonError("the port is out of range");
        // Checked before it is doubled, so the double cannot overflow.
        if (limit < 0 || limit > 3600000) throw ServerJsonError("the connection time limit is out of range");
        // Without purchasing the player is likely on a slow network: twice the time.
        config.connection.ConnectionDurationLimit = hasPurchase ? limit : limit * 2;
        return config;
    });
}
