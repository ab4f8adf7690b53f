#pragma once
// The settings of one deployment of the game: where the online-services document is kept, what
// the built-in copy of it says, and the password that every e-mail login shares. Each may be
// overridden from the environment, so a local game server can be used without a new build:
//   PEMTAR_ONLINE_SERVICES_URL  the folder address of "OnlineServicesConfig.json"
//   PEMTAR_EMAIL_PASSWORD       the shared e-mail login password (never logged)
//   PEMTAR_ACCOUNT_SERVICE_URL  the account web service's base address (e-mail codes)
#include <string>

struct DeploymentSettings {
    // Ends with '/'; the document's name is appended.
    std::string onlineServicesBaseUrl = "http://127.0.0.1:7350/";
    // The built-in online-services document's values (also the fallbacks of missing keys).
    std::string gameServerHost = "127.0.0.1";
    int gameServerPort = 7350;
    std::string gameServerKey = "pemtar-local-game-server-key-01";  // 31 characters, as deployed keys are
    std::string voiceServerHost = "127.0.0.1";
    std::string secondVoiceServerHost = "localhost";
    // The account web service that sends and checks e-mail one-time codes: the base of the
    // built-in e-mail configuration's two addresses (no '/' at the end).
    std::string accountServiceBaseUrl = "http://127.0.0.1:7350";
    // One value for every account: existing e-mail logins were linked with it. Not a secret of
    // the player, but still never written to a log.
    std::string emailPassword = "BOXLINES-PEMTARGO";
    // What the game configuration falls back to for its addresses when the server names none.
    std::string deepLinkBaseUrl = "http://127.0.0.1:7350/api/dl/?";
    std::string varsiLinkUrl = "https://pemtar.example/varsi";
    std::string pirnLinkUrl = "https://pemtar.example/pirn?utm_source=eml&utm_medium=eml&utm_campaign=132";
    std::string marketVerificationUrl = "http://127.0.0.1:7350/v1/api/verify/";
    std::string supportUrl = "mailto:support@pemtar.example?subject=&body={0}";

    [[nodiscard]] std::string OnlineServicesUrl() const { return onlineServicesBaseUrl + "OnlineServicesConfig.json"; }

    // The process's settings: the defaults above with the environment's overrides.
    [[nodiscard]] static DeploymentSettings& Shared();
    [[nodiscard]] static DeploymentSettings FromEnvironment();
};
