#pragma once
// The own profile as the games on the phone use it: the signed-in player's cached profile while
// the client is online, otherwise a placeholder (username "offline", display name "کاربر
// آفلاین", level 0, no cosmetics named).
#include "server/NakamaUserData.h"

[[nodiscard]] NakamaUserData GetSelfNakamaUserDataOffline();
