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
    return settings;
}

DeploymentSettings& DeploymentSettings::Shared() {
    static DeploymentSettings settings = FromEnvironment();
    return settings;
}
