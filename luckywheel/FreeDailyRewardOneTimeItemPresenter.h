#pragma once
// A one-time entry of the free-rewards dialog: its icon, title and description, and a tap that
// opens the entry's own dialog. An entry whose dialog the game does not hold yet is shown locked.
#include <functional>
#include <memory>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"

class Button;
class GameObject;
class Image;
class Sprite;
class Text;

class FreeDailyRewardOneTimeItemPresenter : public Component {
public:
    static constexpr const char* kTemplateKey = "FreeDailyRewardOneTimeItemPresenter";

    // Editor-set.
    WeakRef<Image> icon;
    WeakRef<Text> title;
    WeakRef<Text> descteption;
    WeakRef<Button> button;
    WeakRef<GameObject> rewardBackground;
    WeakRef<GameObject> rewardIcon;
    WeakRef<GameObject> lockIcon;   // shown in place of the go label while locked
    WeakRef<GameObject> goLabel;

    std::function<void()> action;

    void Setup(const std::string& titleText, const std::string& description, std::shared_ptr<const Sprite> iconSprite,
               std::function<void()> onTap);
    // No dialog to open: the card stays, dimmed, and a tap does nothing.
    void SetLocked(bool locked);
    [[nodiscard]] bool IsLocked() const { return locked; }

    static void BuildTemplate(GameObject& root);

private:
    bool locked = false;
};
