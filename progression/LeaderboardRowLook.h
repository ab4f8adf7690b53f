#pragma once
// What the podium places and the list rows of a leaderboard show alike: the player's avatar and
// frame (a name the build lacks gives the first of its kind) and the currency icon of the score.
#include <cstdint>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "server/CurrencyType.h"

class Image;
class Sprite;

// Loads both pictures and shows them, unless the owner is gone or has asked for another look
// since (its `version` no longer `wanted`): a late load never covers a newer one.
[[nodiscard]] Task<void> ShowLeaderboardLook(WeakRef<Component> owner, const uint64_t* version, uint64_t wanted,
                                             WeakRef<Image> avatar, WeakRef<Image> frame, std::string avatarName,
                                             std::string frameName);

// The gem icon for gems, the coin icon for anything else.
[[nodiscard]] std::shared_ptr<const Sprite> LeaderboardCurrencyIcon(CurrencyType type);
