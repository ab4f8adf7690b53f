#pragma once
// How far a player this player invited has come, as the server records it. The client tells
// only JustInvited from the rest.
#include <cstdint>

enum class ReferralProgressionType : int32_t {
    JustInvited = 0,
    ReachedLevel1 = 1,
    ReachedLevel5 = 2,
    ReachedLevel10 = 3,
    ReachedLevel15 = 4,
    ReachedLevel20 = 5,
    ReachedLevel25 = 6,
    ReferralCompleted = 7,
};
