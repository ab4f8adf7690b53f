#pragma once
// One item of a level on the progression path: its title and picture over a background that
// shows the locked look until the level is reached.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"

class Image;
class Sprite;
class Text;

class PointRewards : public Component {
public:
    // Editor-set.
    WeakRef<Text> titleRewards;
    WeakRef<Image> rewardIconChest;
    WeakRef<Image> backGrounds;
    std::shared_ptr<const Sprite> lockBackGround;
    std::shared_ptr<const Sprite> unLockBackGround;

    // Kept for the item's owner; the path never calls it.
    std::function<void()> action;

    void Setup(const std::string& title, std::shared_ptr<const Sprite> picture, std::function<void()> action);
    void Unlock();
};
