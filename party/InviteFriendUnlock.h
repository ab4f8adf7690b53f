#pragma once
// Whether the player may invite friends into a party yet. The progression feature registers the
// answer; without it nobody may, and the lobby opens with its other seats locked.
#include <memory>

#include "framework/core/IService.h"
#include "framework/core/ServiceLocator.h"

class InviteFriendUnlock : public IService {
public:
    [[nodiscard]] virtual bool IsInviteFriendUnlocked() = 0;
};

[[nodiscard]] inline bool IsInviteFriendUnlocked() {
    auto unlock = ServiceLocator::TryFind<InviteFriendUnlock>();
    return unlock && unlock->IsInviteFriendUnlocked();
}
