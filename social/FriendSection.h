#pragma once
// The friends tab's list: the player's friend code with a copy button, the way to the add-friend
// screen, and one row per mutual friend, ordered by presence when the list is built (once per
// main screen). From then on it follows presence changes, direct messages and removed friends.
#include <map>
#include <memory>
#include <set>
#include <string>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "server/FriendData.h"
#include "social/FriendItemPresenter.h"
#include "social/FriendStatus.h"

class Button;
class EventBroker;
class LoadingAnimation;
class NakamaManager;
class RectTransform;
class ScrollRect;
class Text;
struct ChannelMessage;

class FriendSection final : public Component {
public:
    static constexpr const char* kTemplateKey = "FriendSection";
    // The direct chat screen's catalogue key: the chat buttons show only in a build that has it.
    static constexpr const char* kDirectChatScreenKey = "Panel_DirectChat";
    static constexpr const char* kCopiedToast = "کپی شد!";
    static constexpr const char* kChatFailedToast = "لطفا از اتصال به اینترنت مطمئن شو!";

    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<EventBroker> eventBroker;

    // Editor-set.
    WeakRef<LoadingAnimation> loadingAnimation;
    WeakRef<Button> inviteToFriendButton;
    WeakRef<Text> usernameText;
    WeakRef<Button> copyUsernameButton;
    WeakRef<ScrollRect> scrollRect;
    WeakRef<GameObject> friendsParent;
    std::string friendItemPresenterTemplate = FriendItemPresenter::kTemplateKey;
    WeakRef<GameObject> alertObject;
    WeakRef<GameObject> nothingText;

    // The rows whose set-up has finished, by friend user id.
    std::map<std::string, WeakRef<FriendItemPresenter>> friendsItemPresenterDictionary;
    bool isInitialized = false;

    // Builds the section the first time; later calls change nothing. A failed fetch of the
    // friends throws and leaves the section to be built on the next call.
    [[nodiscard]] Task<void> Setup();
    void SetupFriendSection();
    void CreateFriendItem(FriendData friendData);
    void ClearAll();
    void JoinDirectChat(std::string nakamaUserId);
    void CopyUsernameToClipboard();
    void MoveItemToTop(RectTransform& row);
    void SetAlertActive(bool active);

    void OnFriendStatusUpdated(const std::shared_ptr<FriendStatusTable>& statuses);
    void OnReceivedChannelMessage(const ChannelMessage& message);
    void OnDeleteDirectChat(const std::string& userId);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    [[nodiscard]] Task<void> CreateFriendItemAsync(WeakRef<FriendItemPresenter> row, FriendData friendData);
    [[nodiscard]] Task<void> AddNewFriends(FriendStatusTable statuses);
    [[nodiscard]] Task<void> OpenAddFriend();
    [[nodiscard]] Task<void> OpenDirectChat(std::string userId);
    // A row is known from the moment it is placed, so a presence update that arrives during its
    // set-up reaches it instead of making a second row.
    [[nodiscard]] FriendItemPresenter* RowOf(const std::string& userId, bool settingUpToo) const;
    void Subscribe();
    void Unsubscribe();

    std::map<std::string, WeakRef<FriendItemPresenter>> rowsSettingUp;
    bool subscribed = false;
};
