#pragma once
// The friendship widget: for one player, an add-friend button when they are no friend yet, a
// pending mark once the player asked them, a friend mark for a mutual friend. It reads the
// player's friend edges from the server each time it is set up. Placed in the profile dialog
// and in the rows of the match result screen.
#include <functional>
#include <memory>
#include <string>

#include "engine/WeakRef.h"
#include "framework/FriendStatusWidget.h"
#include "social/PresenterFriendStatus.h"

class Button;
class NakamaManager;

class FriendStatusPresenter final : public FriendStatusWidget {
public:
    using PresenterFriendStatus = ::PresenterFriendStatus;
    static constexpr const char* kRequestSentToast = "درخواست دوستی شما ارسال شد!";
    static constexpr double kPopInSeconds = 0.2;
    static constexpr int32_t kFriendsListLimit = 500;

    // Editor-set.
    WeakRef<Button> sendFriendRequestButton;
    WeakRef<GameObject> pendingIcon;
    WeakRef<GameObject> friendIcon;

    std::string userID;
    std::string callerOrigin;  // for analytics
    std::shared_ptr<NakamaManager> nakamaManager;

    [[nodiscard]] Task<void> Setup(std::string userID, std::function<void(PresenterFriendStatus)> onGetFriendStatus,
                                   std::string callerOrigin) override;
    // The player's friendship with `userId` by the first of their edges to that user: a request
    // they received counts as no friendship, so the add button accepts it.
    [[nodiscard]] static Task<PresenterFriendStatus> GetFriendStats(std::shared_ptr<NakamaManager> nakama,
                                                                    std::string userId);
    // The add button's action: one request at a time.
    void OnSendFriendRequestClick();

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] Task<void> SendFriendRequest();
    void PopIn(GameObject* mark);

    bool requesting = false;
};
