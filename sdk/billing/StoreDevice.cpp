/*
 * Answers both questions from the shared stored settings, read anew at each call, so a changed
 * setting counts at once.
 */
#include "sdk/billing/StoreDevice.h"

#include <sstream>

#include "engine/storage/StoredSettings.h"

bool DesktopStoreDevice::IsAppInstalled(const std::string& packageName) {
    std::istringstream missing(StoredSettings::Shared().GetString(kMissingAppsKey));
    // Names must match exactly: a space after a comma belongs to the name.
    for (std::string listed; std::getline(missing, listed, ',');) {
        if (listed == packageName) return false;
    }
    return true;
}

bool DesktopStoreDevice::IsHomeTimeZone() { return StoredSettings::Shared().GetInt(kHomeRegionKey, 1) != 0; }
