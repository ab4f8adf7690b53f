#pragma once
// A player's profile, opened by user id from every list that shows players. The signed-in
// player's own id gives the own view: every cosmetic can be edited from it (outside a match) and
// it offers the account buttons; it follows the profile-updated event while open. Any other id
// gives the other view: the profile fetched, the friendship widget with its add button, the
// remove-friend button for a mutual friend and the report button. The content stays hidden under
// the loading overlay until the set-up is done; a set-up that fails says so in a short line and
// leaves the close button to the player. Its close runs the opener's close action once; a
// dialog released without Close (switching account, binding an e-mail) does not run it.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "economy/InventoryItemType.h"
#include "engine/Task.h"
#include "framework/ProfileDialogOpener.h"
#include "server/NakamaUserData.h"
#include "social/PresenterFriendStatus.h"

class Button;
class CosmeticLoader;
class EventBroker;
class FriendStatusPresenter;
class Image;
class NakamaManager;
class ProgressBar;
class RectTransform;
class Text;

class Popup_InspectProfile final : public InspectProfileDialog {
public:
    static constexpr const char* kCallerOrigin = "Inspect Profile";
    static constexpr const char* kCopiedToast = "کپی شد!";
    static constexpr const char* kLoadFailedText = "پروفایل این بازیکن باز نشد. کمی بعد دوباره امتحان کن.";

    std::shared_ptr<CosmeticLoader> cosmeticLoader;
    std::shared_ptr<NakamaManager> nakamaManager;
    std::shared_ptr<EventBroker> eventBroker;

    std::function<void()> OnCloseAction;
    std::string userID;                              // whose profile it shows
    std::shared_ptr<const NakamaUserData> nakamaUserData;  // the own view: the facade's own object
    bool IsSelfView = false;

    // Editor-set. The content hidden while the profile loads (the close button stays outside).
    std::vector<WeakRef<GameObject>> loadingObjects;
    // Header: the four cosmetic buttons show the cosmetic in their own image.
    WeakRef<Button> avatarButton, frameButton, bannerButton, logoButton;
    WeakRef<Text> displayNameText;
    WeakRef<Button> editDisplayNameButton;
    WeakRef<Text> usernameText;
    WeakRef<Button> copyUsernameButton;
    WeakRef<ProgressBar> xpSlider;  // its label is xpSliderText
    WeakRef<Text> xpSliderText;
    WeakRef<Image> levelImage;
    WeakRef<Text> levelText;
    // Friendship.
    WeakRef<FriendStatusPresenter> friendStatusPresenter;
    WeakRef<Button> removeFriendButton;
    // Cosmetics: board, line (a picture per seat colour) and badge (likewise).
    WeakRef<Button> editCosmeticButton;
    WeakRef<Text> boardText;
    WeakRef<Image> boardImage;
    WeakRef<Button> boardEditButton;
    WeakRef<GameObject> boardEditPenObject;
    WeakRef<Text> lineText;
    std::vector<WeakRef<Image>> lineImageList;
    WeakRef<Button> lineEditButton;
    WeakRef<GameObject> lineEditPenObject;
    WeakRef<Text> badgeText;
    std::vector<WeakRef<Image>> badgeImageList;
    WeakRef<Button> badgeEditButton;
    WeakRef<GameObject> badgeEditPenObject;
    // Statistics; the two cosmetic counts are the signed-in player's own, so their cells show in
    // the own view only.
    WeakRef<Text> totalGamesPlayedText, winRatePercentageText, cosmeticCountText, specialCosmeticCountText,
        accountCreatedDateText, storyCountText;
    WeakRef<GameObject> cosmeticCountObject, specialCosmeticCountObject;
    // Report (other view) and account (own view).
    WeakRef<GameObject> reportContentObject;
    WeakRef<Button> reportButton;
    WeakRef<GameObject> accountContentObject;
    WeakRef<Button> changeAccountButton, enterEmailButton;
    WeakRef<Text> emailLinkRewardText;
    // The shown player's group: picture, name, role, and the actions a higher rank of the same
    // group has over the player (promote, demote, kick).
    WeakRef<RectTransform> groupInformationRect;
    WeakRef<Image> groupAvatarImage;
    WeakRef<Text> groupNameText, groupRoleText;
    WeakRef<GameObject> groupActionBackgroundObject, groupActionsObject;
    WeakRef<Button> promoteActionButton, demoteActionButton, kickActionButton;
    float groupInformationOffset = 0, cosmeticAndStatsOffset = 0;
    WeakRef<RectTransform> cosmeticAndStatsRect;
    WeakRef<Text> loadFailedText;

    // Returns at once; the set-up runs on the main loop.
    void Setup(const std::string& userId, std::function<void()> onCloseAction = {}) override;
    // Once: the opener's action, "OUT", "BUTTON", then the base close.
    void Close() override;

    void CopyUsernameToClipboard();
    void OnEditDisplayName();
    void OnEditCosmetic();
    void OnEditBoard();
    void OnEditLine();
    void OnEditBadge();
    void OnEditAvatar();
    void OnEditFrame();
    void OnEditBanner();
    void OnEditLogo();
    void OnChangeAccount();
    void OnEnterEmail();
    void OnRemoveFriend();
    void OnReportButton();  // the report button: the report dialog about the shown player
    void OnReport();        // the report dialog without a player
    void onSelfNakamaUserDataUpdated();
    // The group block's actions on the shown player; each closes the dialog after the server's
    // answer.
    void OnPromoteAction();
    void OnDemoteAction();
    void OnKickAction();

    // "0" without matches; otherwise the percent sign, a blank and the rate with two decimals.
    [[nodiscard]] static std::string WinRatePercentage(int32_t totalPlayed, int32_t totalWon);
    // The catalogue's size, then the number owned: "120/14".
    [[nodiscard]] static std::string CosmeticCount(size_t catalogueCount, size_t ownedCount);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnDestroyed() override;

private:
    [[nodiscard]] Task<void> RunSetup(std::string userId);
    [[nodiscard]] Task<void> SetupUiSelf();
    [[nodiscard]] Task<void> SetupUiOthers();
    [[nodiscard]] Task<void> SetupGroup();
    [[nodiscard]] Task<void> ShowHeaderCosmetics(std::shared_ptr<const NakamaUserData> profile);
    [[nodiscard]] Task<void> ShowGameCosmetics(std::shared_ptr<const NakamaUserData> profile);
    [[nodiscard]] Task<void> Refresh();
    void ShowHeader(const NakamaUserData& profile);
    void ShowStatistics(const NakamaUserData& profile);
    void BindSelf(bool inMatch);
    void BindOthers();
    void OnFriendStatus(PresenterFriendStatus status);
    void OpenCosmeticEditor(InventoryItemType kind);
    void OnEditHeaderCosmetic(InventoryItemType kind);
    void ShowLoading(bool loading);

    bool subscribed = false;
};
