/*
 * Handles the end of a purchase with free functions that look up the services they need at the
 * time of the call, so they hold no state between calls.
 */
#include "economy/ShopPurchaseNotice.h"

#include <exception>
#include <memory>

#include "engine/Task.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "framework/core/ServiceLocator.h"
#include "framework/dialogs/Popup_Message.h"
#include "server/NakamaManager.h"

namespace {

Task<void> Reload(std::shared_ptr<NakamaManager> nakama) {
    // Nobody awaits this task, so a failed read is caught and logged here; the parameter keeps the
    // manager alive until the reply.
    try {
        auto reading = nakama->GetSelfNakamaUserData();
        (void)co_await std::move(reading);
    } catch (const std::exception& e) {
        GlobalLogger::LogError(std::string("The wallet after a pack's purchase was not read: ") + e.what());
    }
}

}  // namespace

void ShopPurchaseNotice::RefreshWallet() {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    if (!nakama) return;
    // The task takes over the only local reference.
    FireAndForget(Reload(std::move(nakama)));
}

void ShopPurchaseNotice::ShowMessage(float seconds, const std::string& title, const std::string& text) {
    auto* coordinator = ClientCoordinator::Instance();
    auto* message = coordinator ? coordinator->OpenPopup<Popup_Message>(true) : nullptr;
    if (!message) {
        GlobalLogger::LogWarning("A purchase's message found no screen to show on: " + title + " " + text);
        return;
    }
    message->Setup(seconds, title, text);
}
