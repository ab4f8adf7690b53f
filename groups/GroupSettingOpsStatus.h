#pragma once
// What a create, edit or rename of a group came to.
#include <cstdint>

enum class GroupSettingOpsStatus : int32_t {
    Success = 0,         // the server accepted the request
    NameConflict = 1,    // a group of that name exists (create)
    NakamaRPCError = 2,  // the call or a step after it failed; for an edit also a refusal
    AlreadyHasGroup = 3, // the player is in a group already (create)
    SessionNull = 4,     // no login session: nothing was sent
    ErrorInRPC = 5,      // the server refused (create, rename), or no group or chat channel to change
};
