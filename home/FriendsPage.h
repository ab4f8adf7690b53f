#pragma once
// The main screen's friends tab: each showing plays the tab's entrance and builds the friend list
// (the list builds itself once per main screen); while shown, an accepted friend request does
// the same.
#include <memory>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"

class AnimationFriendPage;
class AnimationTopSection;
class EventBroker;
class FriendSection;
class LoadingAnimation;

class FriendsPage final : public Component {
public:
    std::shared_ptr<EventBroker> eventBroker;

    // Editor-set.
    WeakRef<LoadingAnimation> loadingAnimation;
    WeakRef<FriendSection> friendSection;
    WeakRef<AnimationTopSection> animationTopSection;
    WeakRef<AnimationFriendPage> animationFriendPage;

    [[nodiscard]] Task<void> SetupFriendsTab();

protected:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

private:
    void StartSetup();
    void OnFriendRequestAccepted();
    bool listening = false;
};
