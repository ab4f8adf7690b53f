#pragma once
// The friends feature's friendship widget as the screens below the friends folder hold it: a
// child built from the catalogue's template under kTemplateKey (InstantiateWidget), then set up
// with a player. It shows an add-friend button, a pending mark or a friend mark; the widget
// itself (FriendStatusPresenter) lives with the friends.
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "social/PresenterFriendStatus.h"

class FriendStatusWidget : public Component {
public:
    static constexpr const char* kTemplateKey = "FriendStatusPresenter";

    // Reads the player's friendship with `userID` and shows it; `onGetFriendStatus` (may be
    // empty) then hears the state. `callerOrigin` names the screen in the request's analytics.
    [[nodiscard]] virtual Task<void> Setup(std::string userID,
                                           std::function<void(PresenterFriendStatus)> onGetFriendStatus,
                                           std::string callerOrigin) = 0;
};
