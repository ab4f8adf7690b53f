#pragma once
// The inviter's side of the referral programme: the own invite code (the username) with its copy
// and share buttons, the path of 25 rows from level 25 down to 1 with every invited player on a
// row, a claim on each reward row, and the lists of a row's players and of all of them. Each
// opening asks the server to re-check the records, and rests on the highest row with something
// to claim. After a claim the reward is revealed and the player moves to the row where they
// belong next. Where the server's data falls short, the rows are drawn with what there is.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "engine/Tween.h"
#include "engine/Vector3.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"
#include "referral/ReferralItemPresenter.h"
#include "referral/ReferralPathPlacement.h"
#include "server/NakamaUserData.h"

class Button;
class NakamaManager;
class RectTransform;
class ScrollRect;
class Text;

class Popup_Referral : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_Referral";
    static constexpr int32_t kRows = ReferralPathPlacement::kRows;
    static constexpr double kRowUpdateSeconds = 0.5;
    static constexpr int32_t kNoticePage = 100;
    static constexpr const char* kShareSubject = "Zelmora";
    static constexpr const char* kShareChooserTitle = "دوستانت رو دعوت کن";
    static constexpr const char* kCopiedText = "کپی شد!";
    static constexpr const char* kAlreadyClaimedText = "قبلا گرفته شده!";
    // What the desktop says when the invitation waits on the clipboard instead of a share sheet.
    static constexpr const char* kInvitationCopiedText = "متن دعوت کپی شد؛ برای دوستانت بفرستش!";

    using Player = ReferralItemPresenter::Player;

    Popup_Referral();

    // Editor-set.
    WeakRef<Text> yourInviteCodeText;
    WeakRef<Button> copyClipboardButton;
    WeakRef<GameObject> copiedTick;
    std::string rowTemplate = ReferralItemPresenter::kTemplateKey;
    WeakRef<ScrollRect> scrollRect;
    WeakRef<RectTransform> content;
    WeakRef<GameObject> rowsParent;
    WeakRef<Button> inviteButton;
    WeakRef<Button> referredButton;
    Vector3 moveToSelfItemOffset{0, 1, 0};
    double moveToSelfItemTime = 1.5;

    std::map<int32_t, WeakRef<ReferralItemPresenter>> referralItemPresenters;
    std::map<std::string, NakamaUserData> invitedUserIDNakamaUserDataDict;
    std::map<int32_t, std::vector<Player>> levelReferralRewardItemDict;
    std::function<void()> updateReferralMainPanelAction;

    // Fills the dialog; nobody awaits it. Opened by its catalogue key, it sets itself up with no
    // callback.
    void Setup(std::function<void()> updateReferralMainPanelAction = {});
    // A reward row's claim. One at a time: a claim tapped while one is in flight is ignored.
    void ClaimReward(std::shared_ptr<ReferralRewardItem> toClaimReferralRewardItem);
    // The list of a row's players (a reward row also lists those waiting on its reward).
    void OpenReferredPlayers(int32_t level, bool getHighestUnclaimedReward);
    void ShareIntent();
    void CopyToClipboard();
    void ScrollToItem();
    void ClickClaims();
    void Close() override;

    // The rows and the players on them from the facade's records and the fetched profiles: the
    // synchronous part of the set-up, after its calls.
    void BuildPath();

    [[nodiscard]] static bool IsAllRewardOfUserClaimed(const ReferralPathPlacement::Rewards& rewards);
    [[nodiscard]] static std::pair<std::optional<ReferralRewardItem>, int32_t> GetHighestUnclaimedReward(
        const ReferralPathPlacement::Rewards& rewards);
    // The highest and the lowest row with something to claim; 1 when none has.
    [[nodiscard]] int32_t GetGreatestUnclaimedRewardLevel() const;
    [[nodiscard]] int32_t GetSmallestUnclaimedRewardLevel() const;
    // The invitation that the share sheet sends, ten lines ended by "\r\n".
    [[nodiscard]] static std::string InvitationText(const std::string& username, const std::string& installLink);

    [[nodiscard]] bool IsScrolling() const { return scrollTween.IsActive(); }
    [[nodiscard]] bool IsSetUp() const { return isSetUp; }

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    void OnStart() override;
    void OnDestroyed() override;

private:
    [[nodiscard]] static Task<void> Fill(WeakRef<Popup_Referral> self, std::shared_ptr<NakamaManager> nakama);
    [[nodiscard]] static Task<void> Claim(WeakRef<Popup_Referral> self, std::shared_ptr<NakamaManager> nakama,
                                          std::shared_ptr<ReferralRewardItem> record);
    void UpdateRowsAfterClaim(const ReferralRewardItem& claimed);
    void BindButtons();
    void InvokeCallback() const;
    [[nodiscard]] std::string OwnUsername() const;

    std::shared_ptr<NakamaManager> nakamaManager;
    Tween scrollTween;
    bool isSetUp = false;
    bool claimInFlight = false;
};
