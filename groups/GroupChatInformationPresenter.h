#pragma once
// The header of the group chat: the group's picture and name and how many members are online;
// a tap opens the group inspector for the player's group.
#include <memory>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "groups/GroupChatInformationData.h"

class AssetLoader;
class Button;
class Image;
class NakamaManager;
class Text;

class GroupChatInformationPresenter final : public Component {
public:
    static constexpr const char* kNobodyOnlineText = "کسی آنلاین نیست!";
    static constexpr const char* kOnlineCountFormat = "آنلاین: {0} نفر";

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<AssetLoader> assetLoader;

    // Editor-set.
    WeakRef<Button> headerButton;
    WeakRef<Image> groupAvatarImage;
    WeakRef<Text> nameText, onlineText, scoreText;
    WeakRef<Image> onlineIcon;

    // Returns at once; the online count is read on the main loop.
    void Setup(GroupChatInformationData data);
    void ClearData();

    // The online line for `count` names: the count from two on, "nobody" below.
    [[nodiscard]] static std::string OnlineText(size_t count);

    static void Build(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] Task<void> ShowOnline(int run);
    void OnHeaderButton();
    int fillRun = 0;  // a newer fill overtakes an older one
};
