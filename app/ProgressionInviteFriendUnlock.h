#pragma once
// The party lobby's question whether the player may invite friends yet, answered by the
// progression path: the section `InviteFriend` unlocked at the player's level. Asked afresh each
// time the arena chooser opens a lobby; without a registered progression manager nobody may.
#include "party/InviteFriendUnlock.h"

class ProgressionInviteFriendUnlock final : public InviteFriendUnlock {
public:
    [[nodiscard]] bool IsInviteFriendUnlocked() override;
};
