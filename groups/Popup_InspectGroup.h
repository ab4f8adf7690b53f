#pragma once
// One group: picture, name, description, province and member count, its members ranked by the
// coins they have earned, and at the foot the actions that fit the viewer (join an open group,
// ask to join a closed one, the pending mark, leave, the owner's settings, the invitation share,
// the search). A member's row opens that player's profile. A member list that does not load says
// so in a short line and leaves the close button.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/Color.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"
#include "groups/GroupMemberStatus.h"
#include "sdk/nakama/NakamaApiTypes.h"

class AssetLoader;
class Button;
class ContentSizeFitter;
class GroupMemberItemPresenter;
class Image;
class NakamaManager;
class RectTransform;
class Sprite;
class Text;

class Popup_InspectGroup final : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_InspectGroup";
    static constexpr const char* kGroupFullText = "ظرفیت این اتحاد پر شده!";
    static constexpr const char* kJoinFailedText = "پیوستن به اتحاد موفقیت آمیز نبود دوباره تلاش کن!";
    static constexpr const char* kRequestSentText = "درخواست پیوستن به اتحاد ارسال شد";
    static constexpr const char* kLoadFailedText = "اعضای این اتحاد باز نشد. کمی بعد دوباره امتحان کن.";
    static constexpr const char* kShareSubject = "Zelmora";
    static constexpr const char* kShareChooserTitle = "دوستانت رو دعوت کن";
    // What the desktop says when the invitation waits on the clipboard instead of a share sheet.
    static constexpr const char* kInvitationCopiedText = "متن دعوت کپی شد؛ برای دوستانت بفرستش!";

    std::shared_ptr<AssetLoader> assetLoader;
    std::shared_ptr<NakamaManager> nakamaManager;

    std::optional<ApiGroup> group;  // the group shown
    GroupMemberStatus selfStatus = GroupMemberStatus::None;
    std::map<std::string, WeakRef<GroupMemberItemPresenter>> groupMemberItemPresenterDictionary;

    // Editor-set.
    WeakRef<Image> avatarImage;
    WeakRef<Text> groupNameText, groupDescriptionText, locationText, memberCountText;
    WeakRef<GameObject> pendingObject;
    WeakRef<Button> settingGroupButton, searchGroupButton, joinGroupButton, requestJoinGroupButton, leaveGroupButton,
        shareGroupInvitaionButton;
    std::string groupMemberTemplate;  // the row's catalogue key
    WeakRef<RectTransform> scrollContentRect;
    WeakRef<ContentSizeFitter> scrollParentSizeFitter;
    std::shared_ptr<const Sprite> yellowBackgroundSprite, grayBackgroundSprite;
    Color yellowBackgroundSpriteColor{1, 1, 1, 1}, grayBackgroundSpriteColor{1, 1, 1, 1};
    Color yellowRoleColor{1, 1, 1, 1}, grayRoleColor{1, 1, 1, 1};
    std::shared_ptr<const Sprite> goldNumberBackgroundSprite, silverNumberBackgroundSprite,
        bronzeNumberBackgroundSprite, normalNumberBackgroundSprite;
    WeakRef<Text> loadFailedText;
    WeakRef<GameObject> contentObject;  // hidden while the members load

    // Returns at once; the dialog builds on the main loop.
    void Setup(ApiGroup group);
    [[nodiscard]] std::shared_ptr<const Sprite> GetNumberSpriteBasedOnIndex(int index) const;
    void SwitchUiBaseOnGroupMemberStatus(GroupMemberStatus status);
    void OpenProfileInspect(const std::string& userID);
    void OnJoinGroupButton();
    void OnRequestJoinGroupButton();
    void OnLeaveGroupButton();
    void OnSearchGroupButton();
    void OnGroupSettingButton();
    void OnShareGroupInvitationButton();
    void RefetchRefreshGroup();
    // Once: "BUTTON", then the base close.
    void Close() override;

    // The invitation text shared for the group `groupName`, with the install link.
    [[nodiscard]] static std::string ShareText(const std::string& groupName, const std::string& installLink);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] Task<void> RunSetup(ApiGroup shown, int run);
    [[nodiscard]] static Task<void> Join(WeakRef<Popup_InspectGroup> self, ApiGroup target, bool open);
    [[nodiscard]] static Task<void> Leave(WeakRef<Popup_InspectGroup> self, std::string groupId);
    void ShowLoading(bool loading);
    void ShowFailed();
    int setupRun = 0;  // a newer set-up overtakes an older one
    bool opened = false;
};
