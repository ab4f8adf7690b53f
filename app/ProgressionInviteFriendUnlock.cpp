/*
 * Reads the unlock state from ProgressionManager through the service locator and stores nothing
 * itself.
 */
#include "app/ProgressionInviteFriendUnlock.h"

#include "progression/ProgressionManager.h"

bool ProgressionInviteFriendUnlock::IsInviteFriendUnlocked() {
    auto progression = ServiceLocator::TryFind<ProgressionManager>();
    return progression && progression->IsUnlocked(UnlockableSectionName::InviteFriend);
}
