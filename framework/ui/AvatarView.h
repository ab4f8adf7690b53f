#pragma once
// A player's picture: the avatar in a round mask, its frame over it, the level badge at the
// bottom and the presence dot (online or not) at the upper right. Each part hides when unset.
#include <optional>
#include <string>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "framework/ui/Ui.h"

class AvatarView : public Component {
public:
    // Editor-set.
    WeakRef<Image> avatar;
    WeakRef<Image> frame;
    WeakRef<GameObject> levelBadge;
    WeakRef<Text> levelText;
    WeakRef<Image> presenceDot;

    static AvatarView& Build(Ui parent, std::string name, float side = 200);

    void SetAvatar(const std::string& spriteKey);
    void SetFrame(const std::string& spriteKey);  // "" hides the frame
    void SetLevel(int level);                     // 0 or less hides the badge
    void SetPresence(std::optional<bool> online);  // none hides the dot
};
