/*
 * Builds the deployment's settings once per process and picks the address of the payment pages.
 * The struct's defaults stand unless an environment variable is set and not empty, so an empty
 * variable changes nothing. Shared holds the one instance, while PaymentServerBaseUrl is worked
 * out on each call because it depends on the game server then in use.
 */
#include "server/DeploymentSettings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string_view>

#include "sdk/nakama/NakamaConnectionSettings.h"
#include "server/TransportPolicy.h"

DeploymentSettings DeploymentSettings::FromEnvironment() {
    DeploymentSettings settings;
    if (const char* url = std::getenv("PEMTAR_ONLINE_SERVICES_URL"); url && *url) {
        settings.onlineServicesBaseUrl = url;
        // OnlineServicesUrl appends the document's name directly, so the separator has to be
        // there.
        if (settings.onlineServicesBaseUrl.back() != '/') settings.onlineServicesBaseUrl += '/';
    }
    if (const char* password = std::getenv("PEMTAR_EMAIL_PASSWORD"); password && *password) {
        settings.emailPassword = password;
    }
    if (const char* url = std::getenv("PEMTAR_ACCOUNT_SERVICE_URL"); url && *url) {
        settings.accountServiceBaseUrl = url;
        while (!settings.accountServiceBaseUrl.empty() && settings.accountServiceBaseUrl.back() == '/') {
            settings.accountServiceBaseUrl.pop_back();
        }
    }
    if (const char* token = std::getenv("PEMTAR_VERIFIER_TOKEN"); token && *token) settings.verifierAppToken = token;
    if (const char* file = std::getenv("PEMTAR_VERIFIER_CA_FILE"); file && *file) {
        std::ifstream in(file);
        std::stringstream pem;
        pem << in.rdbuf();
        settings.verifierCertificatesPem = pem.str();
    }
    if (const char* url = std::getenv("PEMTAR_PAYMENT_SERVER_URL"); url && *url) {
        settings.paymentServerBaseUrl = url;
        settings.paymentServerChosen = true;
        while (!settings.paymentServerBaseUrl.empty() && settings.paymentServerBaseUrl.back() == '/') {
            settings.paymentServerBaseUrl.pop_back();
        }
    }
    if (const char* allow = std::getenv("PEMTAR_ALLOW_PLAIN_TRANSPORT"); allow && std::string_view(allow) == "1") {
        settings.allowPlainTransport = true;
    }
    return settings;
}

std::string DeploymentSettings::PaymentServerBaseUrl(const std::optional<NakamaConnectionData>& gameServer) const {
    if (paymentServerChosen || !gameServer || !TransportPolicy::IsLoopbackHost(gameServer->Host)) return paymentServerBaseUrl;
    // Ports 1 to 65535 pass; 0 or 65536 falls back to the configured address.
    if ((gameServer->Scheme != "http" && gameServer->Scheme != "https") || gameServer->Port <= 0 || gameServer->Port > 65535) {
        return paymentServerBaseUrl;
    }
    NakamaConnectionSettings local;
    local.scheme = gameServer->Scheme;
    local.host = gameServer->Host;
    local.port = gameServer->Port;
    return local.BaseUrl();
}

DeploymentSettings& DeploymentSettings::Shared() {
    // The environment is read on the first call only, and callers share this mutable object.
    static DeploymentSettings settings = FromEnvironment();
    return settings;
}
