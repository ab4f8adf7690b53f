/*
 * Sends each request to up to three places: the console, the outbox when there is one, and for web
 * pages the browser. Both the outbox and the browser may be null, and the request is then still
 * logged.
 */
#include "sdk/external/ExternalApps.h"

#include <utility>

#include "engine/Console.h"
#include "sdk/external/SystemBrowser.h"
#include "sdk/outbox/Outbox.h"

DesktopExternalApps::DesktopExternalApps(std::shared_ptr<Outbox> outbox, std::shared_ptr<ISystemBrowser> browser)
    : outbox(std::move(outbox)), browser(std::move(browser)) {}

void DesktopExternalApps::OpenURL(const std::string& address) {
    // Without its query: a mail link's body carries the player's account facts, a payment link
    // the player's id.
    const std::string shown = address.substr(0, address.find('?'));
    // A browser that refuses the address ends in the same branch as having none.
    if (browser && browser->Open(address)) {
        Console::Info("External: open " + shown + " in the browser");
    } else {
        Console::Info("External: open " + shown + " (no browser: recorded in the outbox only)");
    }
    // Recorded whether or not the browser opened it, with the query kept.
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
