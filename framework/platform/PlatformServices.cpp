#include "framework/platform/PlatformServices.h"

#include <cstdlib>
#include <optional>
#include <string>

#include "engine/Console.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/DeviceId.h"
#include "framework/extensions/GameExtensionsHash.h"
#include "framework/dialogs/Popup_MicrophonePermission.h"
#include "sdk/billing/DesktopBillingPlugin.h"
#include "sdk/billing/FakeBillingPlugin.h"
#include "sdk/external/SystemBrowser.h"

namespace {

std::optional<PlatformServices>& Installed() {
    static std::optional<PlatformServices> services;
    return services;
}

// A push token per installation. It is derived one way from the device id, so the token, which
// goes to the server's storage, never gives away the id the login authenticates with.
std::string DesktopPushToken() { return "desktop-" + GameExtensions::GetHashString("push-token:" + DeviceId::Shared()); }

// The services that only record what they would have sent.
PlatformServices RecordingInto(const std::shared_ptr<Outbox>& outbox, std::string pushToken) {
    PlatformServices services;
    services.gameAnalytics = std::make_shared<GameAnalyticsStandin>(outbox);
    services.adTrace = std::make_shared<AdTraceStandin>(outbox);
    services.metrix = std::make_shared<MetrixStandin>(outbox);
    services.firebase = std::make_shared<FirebaseStandin>(outbox, std::move(pushToken));
    services.sentry = std::make_shared<SentryStandin>(outbox);
    services.externalApps = std::make_shared<DesktopExternalApps>(outbox);
    services.clipboard = std::make_shared<DesktopClipboard>();
    services.shareSheet = std::make_shared<DesktopShareSheet>(services.clipboard, outbox);
    return services;
}

}  // namespace

PlatformServices& PlatformServices::Shared() {
    auto& services = Installed();
    if (!services) services = Desktop(DataFolder::Path());
    return *services;
}

void PlatformServices::Install(PlatformServices services) { Installed() = std::move(services); }

void PlatformServices::ResetShared() { Installed().reset(); }

PlatformServices PlatformServices::Desktop(const std::filesystem::path& dataFolder) {
    auto outbox = std::make_shared<FileOutbox>(dataFolder / "outbox");
    auto services = RecordingInto(outbox, DesktopPushToken());
    // Web pages (the payment page above all) open in the desktop's browser when it has one.
    const char* searchPath = std::getenv("PATH");
    auto browser = std::make_shared<XdgOpenBrowser>(searchPath ? searchPath : "");
    if (browser->Opener().empty()) Console::Info("External: no xdg-open on PATH; web pages are only recorded in the outbox");
    services.externalApps = std::make_shared<DesktopExternalApps>(outbox, std::move(browser));
    services.notifications = std::make_shared<DesktopNotifications>(dataFolder / "notifications.json");
    // The player is asked before the microphone is granted; without an answer it stays off.
    auto permissions = std::make_shared<DesktopPermissions>(dataFolder / "permissions.json", PermissionAnswer::Denied);
    Popup_MicrophonePermission::AskThroughDialog(*permissions);
    services.permissions = permissions;
    services.bazaarBilling = std::make_shared<DesktopBillingPlugin>("Bazaar", dataFolder / "billing-bazaar.json");
    services.myketBilling = std::make_shared<DesktopBillingPlugin>("Myket", dataFolder / "billing-myket.json");
    services.storeDevice = std::make_shared<DesktopStoreDevice>();
    return services;
}

PlatformServices PlatformServices::InMemory(std::shared_ptr<Outbox> outbox, std::filesystem::path permissionsFile,
                                            PermissionAnswer answer) {
    auto services = RecordingInto(outbox, "test-push-token");
    services.notifications = std::make_shared<DesktopNotifications>(std::filesystem::path());
    services.permissions = std::make_shared<DesktopPermissions>(std::move(permissionsFile), answer);
    services.bazaarBilling = std::make_shared<FakeBillingPlugin>();
    services.myketBilling = std::make_shared<FakeBillingPlugin>();
    services.storeDevice = std::make_shared<FakeStoreDevice>();
    return services;
}
