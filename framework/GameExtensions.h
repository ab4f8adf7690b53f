#pragma once
// Helpers that the screens share, one header per area; this one gathers them all. A user of one
// area includes that area's header only:
//   GameExtensionsText.h     Persian texts and digits, amounts, prices, level and XP texts
//   GameExtensionsTime.h     time-ago texts, Persian dates, timing
//   GameExtensionsNames.h    Persian names of enumerations and provinces, arena event keys
//   GameExtensionsEconomy.h  currencies, store packs and their names, the reward share of a draw
//   GameExtensionsShuffle.h  list shuffling
//   GameExtensionsHash.h     SHA-256 of a text
//   GameExtensionsRequest.h  a GET with a time limit
//   GameExtensionsAssets.h   instantiating catalogue templates
#include "framework/GameExtensionsAssets.h"
#include "framework/GameExtensionsEconomy.h"
#include "framework/GameExtensionsHash.h"
#include "framework/GameExtensionsNames.h"
#include "framework/GameExtensionsRequest.h"
#include "framework/GameExtensionsShuffle.h"
#include "framework/GameExtensionsText.h"
#include "framework/GameExtensionsTime.h"
