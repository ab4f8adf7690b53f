#pragma once
// One row of the referral path. A normal row shows only its level; a reward row (levels 2, 5,
// 10, 15, 20 and 25) shows what the inviter gets when an invited player reaches it: an icon by
// amount, or the chest on row 25. The invited players on the row appear as avatars (two at a
// time, with a "+ N" for the rest); while one of them has an unclaimed reward there the row
// shows its ready marker, a pulsing reward icon and a claim button. The dialog decides who sits
// on which row and what a claim does; the row keeps its players and their records, and marks.
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Tween.h"
#include "engine/WeakRef.h"
#include "engine/world/Sprite.h"
#include "framework/assets/ShopCurrencyTypeEnum.h"
#include "framework/extensions/OrderedDictionary.h"
#include "referral/ClaimableRewardData.h"
#include "referral/ReferralRewardItem.h"
#include "server/NakamaUserData.h"

class Button;
class GameObject;
class Image;
class ReferralPlayerPresenter;
class Text;

class ReferralItemPresenter : public Component {
public:
    static constexpr const char* kTemplateKey = "ReferralItem";
    static constexpr int32_t kChestLevel = 25;
    static constexpr float kNormalBadgeScale = 0.8f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr double kPulseSeconds = 0.5;
    static constexpr size_t kVisibleAvatars = 2;

    // A player on the row: the record that placed them there (none: no reward on this row) and
    // the profile. Records are the dialog's objects: marking one claimed changes it for both.
    using Player = std::pair<std::shared_ptr<ReferralRewardItem>, NakamaUserData>;
    using OpenReferredPopupAction = std::function<void(int32_t level, bool fromRewardRow)>;
    using ClaimAction = std::function<void(std::shared_ptr<ReferralRewardItem>)>;

    // Editor-set.
    WeakRef<Button> itemButton;
    WeakRef<GameObject> rewardArea;
    WeakRef<GameObject> rewardBackground;
    WeakRef<Image> rewardImage;
    WeakRef<Text> rewardText;
    WeakRef<GameObject> chestPicture;
    WeakRef<Image> levelImage;
    WeakRef<Text> levelText;
    // Index 0 the badge of reward rows, index 1 of normal rows.
    std::array<std::shared_ptr<const Sprite>, 2> levelSpriteList;
    WeakRef<GameObject> avatarContainer;
    std::string avatarTemplate = "ReferralPlayerItem";
    WeakRef<Text> invitedPlayerCountText;
    WeakRef<Button> claimButton;
    WeakRef<GameObject> readyMarker;
    // The row's card in each look: normal, reward, chest.
    WeakRef<Image> rowBackground;
    std::array<std::shared_ptr<const Sprite>, 3> rowSpriteList;

    int32_t level = 0;
    ClaimableRewardData claimableRewardData;
    ClaimAction onClaimReward;
    OrderedDictionary<std::string, Player> playerDataDictionary;
    OrderedDictionary<std::string, WeakRef<ReferralPlayerPresenter>> playerPresenters;
    bool isRewardsClaimed = true;
    bool isThereAnyUnclaimedReward = false;

    void SetupNormal(int32_t rowLevel, OpenReferredPopupAction OpenReferredPopup);
    void SetupReward(int32_t rowLevel, ClaimableRewardData data, ClaimAction onClaim,
                     OpenReferredPopupAction OpenReferredPopup);
    void SetAsNormal();
    void SetAsReward(const VirtualCurrency& reward);
    void SetAsRewardChest();
    // Adds each player in the list's order; a user already on the row ends the adding (logged).
    void SetPlayer(const std::vector<Player>& players);
    // False, with a log line, for a user already on the row.
    bool AddPlayer(std::shared_ptr<ReferralRewardItem> record, NakamaUserData profile);
    void RemovePlayer(const std::string& userID);
    void SetAsClaimed(const std::string& userID);

    [[nodiscard]] bool IsPulsing() const { return rewardTween && rewardTween->IsActive(); }
    // The shop icon of an amount of coins or (any other kind) gems; none above 10000 or at 0 or
    // less, where the template's icon stays.
    [[nodiscard]] static std::optional<ShopCurrencyTypeEnum> RewardIcon(const VirtualCurrency& reward);

    static void BuildTemplate(GameObject& root);

protected:
    void OnDestroyed() override;

private:
    void SetLevelNumber();
    void SetLook(size_t look, size_t badge);
    void BindOpenReferred(OpenReferredPopupAction open, bool fromRewardRow);
    void OnClaimTapped();
    void ShowCount();
    void ShowClaimState();
    void StartPulse();
    void StopPulse();

    std::optional<Tween> rewardTween;
    std::optional<Vector3> rewardScale;  // the icon's own scale, kept while it pulses
};
