#pragma once
// The outcome of joining a party. There is no member 0.
#include <cstdint>

enum class JoinPartyStatus : int32_t {
    Ok = 1,
    PartyFull_Error = 2,
    InvalidPartyId_Error = 3,
    PartyNotFound_Error = 4,
    UnCaught_Error = 5,
};
