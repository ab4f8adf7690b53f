#pragma once
// The main screen's group tab. It shows one of three sections: the level lock while the
// progression path has not unlocked groups, the no-group section (suggestions, search, create),
// or the player's group chat. The sections are built by the first set-up and rebuilt only by a
// forced one. Each showing plays the tab's entrance and marks the group chat's newest message
// as seen. A set-up whose read of the group fails says so in a short line.
#include <memory>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "groups/GroupPageSectionTypes.h"

class AnimationGroupPage;
class AnimationTopSection;
class GameObject;
class GroupChatSection;
class LoadingAnimation;
class NakamaManager;
class PlayerHasNoGroupSection;

class GroupPage final : public Component {
public:
    static constexpr const char* kTemplateKey = "GroupPage";
    static constexpr double kEntranceDelaySeconds = 0.3;
    static constexpr const char* kLoadFailedText = "اتحاد باز نشد. کمی بعد دوباره امتحان کن.";

    std::shared_ptr<NakamaManager> nakamaManager;

    // Editor-set.
    WeakRef<LoadingAnimation> loadingAnimationObject;
    WeakRef<GameObject> levelBelowGroupSectionObject;
    WeakRef<GameObject> hasNoGroupSectionObject;
    WeakRef<PlayerHasNoGroupSection> hasNoGroupSection;
    WeakRef<GameObject> groupChatSectionObject;
    WeakRef<GroupChatSection> groupChatSection;
    WeakRef<AnimationTopSection> animationTopSection;
    WeakRef<AnimationGroupPage> animationGroupPage;
    WeakRef<GameObject> loadFailedObject;  // the short line shown when the player's group does not load

    bool isAlreadySetup = false;

    // Returns at once; the set-up runs owned by the page.
    void Setup(bool forceSetup);
    void SwitchSections(GroupPageSectionTypes types);
    void ClearGroupData();

    // The set-up itself, for the page's own start and for tests.
    [[nodiscard]] Task<void> RunSetup(bool forceSetup);
    // The activation handling: entrance, then the chat's newest message stored as seen.
    [[nodiscard]] Task<void> OnActivated();

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnEnabled() override;

private:
    void ShowLoading(bool shown);
};
