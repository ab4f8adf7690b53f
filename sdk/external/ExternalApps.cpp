#include "sdk/external/ExternalApps.h"

#include <utility>

#include "engine/Console.h"
#include "sdk/outbox/Outbox.h"

DesktopExternalApps::DesktopExternalApps(std::shared_ptr<Outbox> outbox) : outbox(std::move(outbox)) {}

void DesktopExternalApps::OpenURL(const std::string& address) {
    // Without its query: a mail link's body carries the player's account facts.
    Console::Info("External: open " + address.substr(0, address.find('?')));
    if (outbox) outbox->Record("external", "OpenURL", {{"address", address}});
}

bool DesktopExternalApps::StartActivity(const AppIntent& intent) {
    Console::Info("External: start " + intent.package + " with " + intent.data);
    if (outbox) {
        outbox->Record("external", "StartActivity",
                       {{"action", intent.action}, {"data", intent.data}, {"package", intent.package}});
    }
    return false;
}
