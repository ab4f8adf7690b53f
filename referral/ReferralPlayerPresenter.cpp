/*
 * Fills one avatar on a path row: set-up stores the record and profile at once, then starts a task
 * that loads the pictures with the cosmetic loader found at creation.
 */
#include "referral/ReferralPlayerPresenter.h"

#include <utility>

#include "engine/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/cosmetics/CosmeticLoader.h"
#include "framework/core/ServiceLocator.h"
#include "referral/ProfilePictures.h"

void ReferralPlayerPresenter::OnCreated() { cosmeticLoader = ServiceLocator::TryFind<CosmeticLoader>(); }

void ReferralPlayerPresenter::Setup(std::shared_ptr<ReferralRewardItem> record, NakamaUserData profile) {
    referralRewardItem = std::move(record);
    nakamaUserData = profile;
    // The task holds a weak reference, so it ends quietly when the avatar is destroyed before the
    // loading begins.
    FireAndForget(StartTask([self = WeakRef(this), profile = std::move(profile)] { return LoadPictures(self, profile); }));
}

void ReferralPlayerPresenter::SetClaimState(bool isClaimed) {
    if (auto* mark = readyMark.Get()) mark->SetActive(!isClaimed);
}

Task<void> ReferralPlayerPresenter::LoadPictures(WeakRef<ReferralPlayerPresenter> self, NakamaUserData profile) {
    if (!self) co_return;
    co_await ShowProfilePictures(self->cosmeticLoader, std::move(profile), self->playerAvatarImage, self->playerFrameImage);
}
