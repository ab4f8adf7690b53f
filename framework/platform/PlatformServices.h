#pragma once
// The platform services the framework's facades stand on: analytics, attribution, the mobile
// platform's app services, crash reports, local notifications, the microphone permission and
// the browser and other apps, the clipboard and the share sheet, the stores' billing.
// One set is shared by the process. The desktop set writes what a real service would have been
// sent to files in the data folder (outbox/*.jsonl) and keeps reminders and permission answers
// there; tests install a set over a memory outbox before they build the services.
#include <filesystem>
#include <memory>

#include "sdk/analytics/AttributionServices.h"
#include "sdk/analytics/GameAnalyticsService.h"
#include "sdk/billing/BillingPlugin.h"
#include "sdk/billing/StoreDevice.h"
#include "sdk/external/ExternalApps.h"
#include "sdk/firebase/FirebaseServices.h"
#include "sdk/notifications/LocalNotifications.h"
#include "sdk/outbox/Outbox.h"
#include "sdk/permissions/MicrophonePermission.h"
#include "sdk/sentry/SentryService.h"
#include "sdk/share/Clipboard.h"
#include "sdk/share/ShareSheet.h"

struct PlatformServices {
    std::shared_ptr<IGameAnalyticsService> gameAnalytics;
    std::shared_ptr<IAdTraceService> adTrace;
    std::shared_ptr<IMetrixService> metrix;
    std::shared_ptr<IFirebaseServices> firebase;
    std::shared_ptr<ISentryService> sentry;
    std::shared_ptr<ILocalNotifications> notifications;
    std::shared_ptr<IPermissions> permissions;
    std::shared_ptr<IExternalApps> externalApps;  // the browser and the store apps
    std::shared_ptr<IClipboard> clipboard;
    std::shared_ptr<IShareSheet> shareSheet;      // the phone's share sheet of plain texts
    // The two stores' billing and what the phone says of its stores and its time zone.
    std::shared_ptr<IBillingPlugin> bazaarBilling;
    std::shared_ptr<IBillingPlugin> myketBilling;
    std::shared_ptr<IStoreDevice> storeDevice;

    // The installed set; the desktop set over the data folder when none was installed.
    [[nodiscard]] static PlatformServices& Shared();
    static void Install(PlatformServices services);
    // Drops the installed set; the next Shared() makes the desktop set again.
    static void ResetShared();

    // The stand-ins that keep their files in `dataFolder`.
    [[nodiscard]] static PlatformServices Desktop(const std::filesystem::path& dataFolder);
    // Stand-ins over `outbox`, reminders kept in memory only, the permission answered with
    // `answer` and remembered in `permissionsFile`, scripted billing (FakeBillingPlugin) and a
    // phone with both stores in the home region (FakeStoreDevice).
    [[nodiscard]] static PlatformServices InMemory(std::shared_ptr<Outbox> outbox,
                                                   std::filesystem::path permissionsFile,
                                                   PermissionAnswer answer = PermissionAnswer::Denied);
};
