#pragma once
// One invited player's avatar on a row of the referral path: the avatar in its frame and the
// ready mark, which the row shows while the player's reward on that row waits to be claimed.
#include <memory>

#include "engine/Component.h"
#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "referral/ReferralRewardItem.h"
#include "server/NakamaUserData.h"

class CosmeticLoader;
class GameObject;
class Image;

class ReferralPlayerPresenter : public Component {
public:
    static constexpr const char* kTemplateKey = "ReferralPlayerItem";
    static constexpr float kSide = 112;

    // Editor-set.
    WeakRef<Image> playerAvatarImage;
    WeakRef<Image> playerFrameImage;
    WeakRef<GameObject> readyMark;

    // The record that placed the player on the row (none: no reward there) and the profile.
    std::shared_ptr<ReferralRewardItem> referralRewardItem;
    NakamaUserData nakamaUserData;

    void OnCreated() override;
    // Shows the profile's avatar and frame once they are loaded; nobody awaits it.
    void Setup(std::shared_ptr<ReferralRewardItem> record, NakamaUserData profile);
    // The ready mark shows while the reward is not claimed.
    void SetClaimState(bool isClaimed);

    static void BuildTemplate(GameObject& root);

private:
    [[nodiscard]] static Task<void> LoadPictures(WeakRef<ReferralPlayerPresenter> self, NakamaUserData profile);

    std::shared_ptr<CosmeticLoader> cosmeticLoader;
};
