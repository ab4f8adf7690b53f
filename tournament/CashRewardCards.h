#pragma once
// The small reward card a tournament row or chest makes under `parent` on first use and shows
// again afterwards; null (logged) when the template makes no card.
#include <string>

#include "engine/WeakRef.h"

class GameObject;
class RewardItem;

RewardItem* ShownRewardCard(WeakRef<RewardItem>& card, const std::string& templateKey, GameObject* parent);
