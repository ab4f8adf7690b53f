/*
 * Awaits the popup, which may come back null, and hands it userId; with no coordinator the task
 * ends at once without opening anything.
 */
#include "social/OpenInspectProfile.h"

#include <utility>

#include "framework/core/ClientCoordinator.h"
#include "social/Popup_InspectProfile.h"

Task<void> OpenInspectProfile(std::string userId) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    auto opening = coordinator->OpenPopupAsync<Popup_InspectProfile>(false);
    auto* dialog = co_await std::move(opening);
    if (dialog) dialog->Setup(userId);
}
