#pragma once
// How the login asks for an update: not at all, forced (the login stops) or as an offer.
#include <cstdint>

enum class UpdateNoticeType : int32_t { None = 0, Force = 1, Soft = 2 };
