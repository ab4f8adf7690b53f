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
#include "framework/extensions/GameExtensionsAssets.h"
#include "framework/extensions/GameExtensionsEconomy.h"
#include "framework/extensions/GameExtensionsHash.h"
#include "framework/extensions/GameExtensionsNames.h"
#include "framework/extensions/GameExtensionsRequest.h"
#include "framework/extensions/GameExtensionsShuffle.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/extensions/GameExtensionsTime.h"
