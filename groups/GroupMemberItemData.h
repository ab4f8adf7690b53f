/*
 * Carries the finished look and the tap action of one member row from the code that fills it to
 * GroupMemberItemPresenter::Setup, which keeps the whole record. The sprites are shared, so a kept
 * record also keeps its pictures alive.
 */
#pragma once
// One member row of the group inspector: who, how it looks (background, rank badge, role colour)
// and what a tap does.
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/Color.h"
#include "groups/GroupMemberStatus.h"

class Sprite;

struct GroupMemberItemData {
    std::string userID;
    // Null leaves the row's present background picture in place; the colour below is applied
    // either way.
    std::shared_ptr<const Sprite> itemBackgroundSprite;
    Color itemBackgroundSpriteColor{1, 1, 1, 1};
    std::shared_ptr<const Sprite> numberBackgroundSprite;
    int number = 0;  // rank, from 1
    std::shared_ptr<const Sprite> avatarSprite, frameSprite;
    std::string name;
    GroupMemberStatus memberStatus = GroupMemberStatus::None;
    Color roleColor{1, 1, 1, 1};
    std::string coinCount;  // formatted for display
    // Gets `userID` when the row is tapped; left empty, a tap does nothing.
    std::function<void(std::string)> onItemClick;
    bool onlineStatus = false;

    GroupMemberItemData() = default;
    // The parameters do not follow the field order: both colours come together after the name,
    // background first, then role. Neighbours of one type, such as the two colours or the avatar
    // and frame sprites, can be swapped without a compile error.
    GroupMemberItemData(std::string userID, std::shared_ptr<const Sprite> itemBackgroundSprite,
                        std::shared_ptr<const Sprite> numberBackgroundSprite, int number,
                        std::shared_ptr<const Sprite> avatarSprite, std::shared_ptr<const Sprite> frameSprite,
                        std::string name, Color itemBackgroundSpriteColor, Color roleColor,
                        GroupMemberStatus memberStatus, std::string coinCount,
                        std::function<void(std::string)> onItemClick, bool onlineStatus)
        : userID(std::move(userID)),
          itemBackgroundSprite(std::move(itemBackgroundSprite)),
          itemBackgroundSpriteColor(itemBackgroundSpriteColor),
          numberBackgroundSprite(std::move(numberBackgroundSprite)),
          number(number),
          avatarSprite(std::move(avatarSprite)),
          frameSprite(std::move(frameSprite)),
          name(std::move(name)),
          memberStatus(memberStatus),
          roleColor(roleColor),
          coinCount(std::move(coinCount)),
          onItemClick(std::move(onItemClick)),
          onlineStatus(onlineStatus) {}
};
