#pragma once
// The platform services the framework's facades stand on: analytics, attribution, the mobile
// platform's app services, crash reports, local notifications, the microphone permission and
// the browser and other apps.
// One set is shared by the process. The desktop set writes what a real service would have been
// sent to files in the data folder (outbox/*.jsonl) and keeps reminders and permission answers
// there; tests install a set over a memory outbox before they build the services.
#include <filesystem>
#include <memory>

#include "sdk/analytics/AttributionServices.h"
#include "sdk/analytics/GameAnalyticsService.h"
#include "sdk/external/ExternalApps.h"
#include "sdk/firebase/FirebaseServices.h"
#include "sdk/notifications/LocalNotifications.h"
#include "sdk/outbox/Outbox.h"
#include "sdk/permissions/MicrophonePermission.h"
#include "sdk/sentry/SentryService.h"

struct PlatformServices {
    std::shared_ptr<IGameAnalyticsService> gameAnalytics;
    std::shared_ptr<IAdTraceService> adTrace;
    std::shared_ptr<IMetrixService> metrix;
    std::shared_ptr<IFirebaseServices> firebase;
    std::shared_ptr<ISentryService> sentry;
    std::shared_ptr<ILocalNotifications> notifications;
    std::shared_ptr<IPermissions> permissions;
    std::shared_ptr<IExternalApps> externalApps;  // the browser and the store apps

    // The installed set; the desktop set over the data folder when none was installed.
    [[nodiscard]] static PlatformServices& Shared();
    static void Install(PlatformServices services);
    // Drops the installed set; the next Shared() makes the desktop set again.
    static void ResetShared();

    // The stand-ins that keep their files in `dataFolder`.
    [[nodiscard]] static PlatformServices Desktop(const std::filesystem::path& dataFolder);
    // Stand-ins over `outbox`, reminders kept in memory only, the permission answered with
    // `answer` and remembered in `permissionsFile`.
    [[nodiscard]] static PlatformServices InMemory(std::shared_ptr<Outbox> outbox,
                                                   std::filesystem::path permissionsFile,
                                                   PermissionAnswer answer = PermissionAnswer::Denied);
};
