#include "server/DeploymentSettings.h"

#include <cstdlib>

DeploymentSettings DeploymentSettings::FromEnvironment() {
    DeploymentSettings settings;
    if (const char* url = std::getenv("PEMTAR_ONLINE_SERVICES_URL"); url && *url) {
        settings.onlineServicesBaseUrl = url;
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
    return settings;
}

DeploymentSettings& DeploymentSettings::Shared() {
    static DeploymentSettings settings = FromEnvironment();
    return settings;
}
