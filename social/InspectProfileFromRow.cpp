/*
 * Opens a player's profile from a row without tying the work to that row: the id is moved into a
 * coroutine that is started and left to finish alone.
 */
#include "social/InspectProfileFromRow.h"

#include <exception>
#include <utility>

#include "engine/Task.h"
#include "framework/audio/DialogSound.h"
#include "framework/core/ClientCoordinator.h"
#include "framework/core/GlobalLogger.h"
#include "social/Popup_InspectProfile.h"

namespace {

Task<void> OpenProfile(std::string userId) {
    auto* coordinator = ClientCoordinator::Instance();
    if (!coordinator) co_return;
    try {
        auto opening = coordinator->OpenPopupAsync<Popup_InspectProfile>(false);
        auto* dialog = co_await std::move(opening);
        if (dialog) dialog->Setup(userId);
    } catch (const std::exception& error) {
        // Nobody awaits this task, so a failure has to be caught and logged here.
        GlobalLogger::LogError(std::string("OnInspectProfile: the profile did not open: ") + error.what());
    }
}

}  // namespace

void OpenProfileFromRow(std::string userId) {
    PlayDialogSound("BUTTON");
    GlobalLogger::Log("OnInspectProfile");
    // Must stand before the start below, so the opening is not cancelled along with the row.
    TaskScope unowned(CancellationToken::None());
    FireAndForget(OpenProfile(std::move(userId)));
}
