#pragma once
// The settings of one deployment of the game: where the online-services document is kept, what
// the built-in copy of it says, and the password that every e-mail login shares. Each may be
// overridden from the environment, so a local game server can be used without a new build:
//   PEMTAR_ONLINE_SERVICES_URL  the folder address of "OnlineServicesConfig.json"
//   PEMTAR_EMAIL_PASSWORD       the shared e-mail login password (never logged)
//   PEMTAR_ACCOUNT_SERVICE_URL  the account web service's base address (e-mail codes)
//   PEMTAR_VERIFIER_TOKEN       the purchase verifier's app token (never logged)
//   PEMTAR_VERIFIER_CA_FILE     a PEM file of certificates to trust for the verifier instead of
//                               the system's store (a local verifier's own certificate)
//   PEMTAR_PAYMENT_SERVER_URL   the web payment server's base address (by default a game server
//                               on this machine, a local test server, serves the payment pages)
#include <optional>
#include <string>
#include <vector>

#include "server/NakamaConnectionData.h"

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
    // The built-in purchase verifier. Receipts go only over https and only to this address's
    // host, whatever the game configuration names.
    std::string marketVerificationUrl = "https://127.0.0.1:7351/v1/api/verify/";
    // The verifier's app token: 40 lowercase hexadecimal characters. Never written to a log.
    std::string verifierAppToken = "5f1c0e7a9b2d4c6e8f0a1b3c5d7e9f1a2b4c6d8e";
    std::string verifierCertificatesPem;  // empty: the system's store
    // The two stores' billing public keys (one line of Base64 each, 280 and 216 characters);
    // these are the local stores' keys.
    std::string bazaarPublicKey =
        "pLhur08IGz5qjHlkpXrqHeF0Ioipa3vzy3zv24vcitOSdXWZ5FZ3Rcgll6xkoJfWNO5IZusdCpuAsf+xiXAl3kcXSgk37Rh9TiPiFxN+"
        "ejiLAUAdwD1EDxLLvd/Vl8y77qThaRv45Uwtbutqc0FvJUyzIudqzyG4DJDeg5TZ3AIh3UDFvTVcrh0MJh0plY9II377TPdddEljlqBMGz"
        "wc+u2jgtFklVqhWMYaLmDv212Bu38SbKIsHcKsypPPq7BWnfCGaCFKRbly0gxIHLLJA1w5";
    std::string myketPublicKey =
        "YKh09bqHUXeIpXAATnwTkvD2h8EfpB7x3mkSuwbH5cyVGLbA+IPh8zT5YHb66tfObpxOOly8wi53qdEfvQtZaUresrsu389Ntw7eO1QZqn"
        "3llideUrHlQoLzvGGECt9DlLrz6y5ymdWbh3/omR13CA0dMyPqG400FLaapO7uUAQ8xio2ZSizmPmsEU7EwEmeMUv+Yle34qkUvUHxe3a9Zg==";
    // The web payment server, without a '/' at the end.
    std::string paymentServerBaseUrl = "http://127.0.0.1:7350";
    // Set when the address above was given (PEMTAR_PAYMENT_SERVER_URL): it is then used whatever
    // the game server is.
    bool paymentServerChosen = false;
    // How long after the player comes back from the payment page its return link may still
    // arrive before the payment counts as abandoned.
    double webPaymentReturnGraceSeconds = 10;
    // The game's install link in the referral invitation (the attribution service's tracked
    // download link of the deployment).
    std::string referralInstallLinkUrl = "https://pemtar.example/install";
    // The game's install link in the group invitation shared from the group inspector.
    std::string groupInvitationInstallLinkUrl = "https://pemtar.example/install";
    std::string supportUrl = "mailto:support@pemtar.example?subject=&body={0}";
    // The hosts the tournament's banner picture may be downloaded from (over https only).
    std::vector<std::string> tournamentBannerHosts = {"pemtar.example", "cdn.pemtar.example"};
    // The hosts of the game's social page that the ended tournament's notice may open (https only).
    std::vector<std::string> socialPageHosts = {"instagram.com", "www.instagram.com"};
    // Plain HTTP to the game server and the account service on another host (development
    // servers only; PEMTAR_ALLOW_PLAIN_TRANSPORT=1). Loopback is always allowed.
    bool allowPlainTransport = false;

    [[nodiscard]] std::string OnlineServicesUrl() const { return onlineServicesBaseUrl + "OnlineServicesConfig.json"; }
    // Where the payment page is opened: the chosen address; else the game server's own address when
    // the game talks to one on this machine (a local test server, which serves the payment pages
    // too); else the deployment's payment server.
    [[nodiscard]] std::string PaymentServerBaseUrl(const std::optional<NakamaConnectionData>& gameServer) const;

    // The process's settings: the defaults above with the environment's overrides.
    [[nodiscard]] static DeploymentSettings& Shared();
    [[nodiscard]] static DeploymentSettings FromEnvironment();
};
