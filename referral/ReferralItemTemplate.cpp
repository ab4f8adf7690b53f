// The referral path row's layout, reading from the right: the level badge with its number and
// the ready marker, the players' avatars with the count of the rest, the claim button, and the
// reward (an icon with its amount over a round back, or the chest) at the left end. Also the
// avatar of one player on a row: the slot, the avatar in its frame and the ready mark.
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "framework/ui/UiTheme.h"
#include "referral/ReferralItemPresenter.h"
#include "referral/ReferralPlayerPresenter.h"

namespace {

std::shared_ptr<const Sprite> SpriteOf(const char* key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

}  // namespace

void ReferralItemPresenter::BuildTemplate(GameObject& root) {
    Ui ui(root);
    ui.Size(900, 170).Prefer(900, 170);
    auto& background = ui.Sliced("Referral/Row_Normal");
    auto& row = ui.Add<ReferralItemPresenter>();
    row.rowBackground = WeakRef(&background);
    row.rowSpriteList = {SpriteOf("Referral/Row_Normal"), SpriteOf("Referral/Row_Reward"), SpriteOf("Referral/Row_Chest")};
    background.raycastTarget = true;
    auto& tap = ui.Add<Button>();
    tap.targetGraphic = WeakRef<Graphic>(&background);
    row.itemButton = WeakRef(&tap);
    row.levelSpriteList = {SpriteOf("Referral/Badge_Reward"), SpriteOf("Referral/Badge_Normal")};

    Ui badge = ui.Child("LevelBadge").Anchor(Ui::kRight).Size(136, 136).Offset(-24, 0);
    row.levelImage = WeakRef(&badge.Picture("Referral/Badge_Normal"));
    row.levelText = WeakRef(&badge.Child("Level").Stretch().Label("", "Heading", TextAnchor::MiddleCenter));
    Ui ready = ui.Child("ReadyMarker").Anchor(Ui::kTopRight).Size(60, 60).Offset(-8, -8);
    ready.Picture("Referral/ReadyMarker");
    ready.Object().SetActive(false);
    row.readyMarker = WeakRef(&ready.Object());

    // Exactly two avatars wide: the first in the container's order sits at the right.
    constexpr float kSpacing = 14;
    constexpr float kWidth = ReferralPlayerPresenter::kSide * kVisibleAvatars + kSpacing;
    Ui avatars = ui.Child("Avatars").Anchor(Ui::kRight).Size(kWidth, 124).Offset(-172, 0);
    avatars.Row(kSpacing, {}, TextAnchor::MiddleRight);
    row.avatarContainer = WeakRef(&avatars.Object());
    Ui count = ui.Child("InvitedPlayerCount").Anchor(Ui::kRight).Size(64, 64).Offset(-414, 0);
    row.invitedPlayerCountText = WeakRef(&count.Label("", "Counter", TextAnchor::MiddleCenter));
    count.Object().SetActive(false);

    auto& claim = GameButton::Build(ui, "ClaimButton", ButtonKind::Success, "دریافت", {210, 110});
    Ui(claim.GetGameObject()).Anchor(Ui::kLeft).Offset(212, 0);
    if (auto* label = claim.label.Get()) UiTheme::Current().Apply(*label, "ButtonSmall");
    row.claimButton = claim.button;
    claim.GetGameObject().SetActive(false);

    Ui reward = ui.Child("Reward").Anchor(Ui::kLeft).Size(190, 160).Offset(16, 0);
    row.rewardArea = WeakRef(&reward.Object());
    Ui back = reward.Child("RewardBackground").Anchor(Ui::kCenter).Size(150, 150).Offset(0, 0);
    back.Picture("Referral/RewardBack");
    row.rewardBackground = WeakRef(&back.Object());
    Ui icon = reward.Child("RewardIcon").Anchor(Ui::kCenter).Size(104, 104).Offset(0, 16);
    row.rewardImage = WeakRef(&icon.Picture("Coin_01"));
    Ui amount = reward.Child("RewardAmount").Anchor(Ui::kBottom).Size(190, 54).Offset(0, 8);
    row.rewardText = WeakRef(&amount.Label("", "Amount", TextAnchor::MiddleCenter));
    Ui chest = reward.Child("Chest").Anchor(Ui::kCenter).Size(170, 170).Offset(0, 4);
    chest.Picture("Chests/Chest_Closed");
    chest.Object().SetActive(false);
    row.chestPicture = WeakRef(&chest.Object());
}

void ReferralPlayerPresenter::BuildTemplate(GameObject& root) {
    Ui ui(root);
    ui.Size(kSide, kSide).Prefer(kSide, kSide);
    auto& view = ui.Add<ReferralPlayerPresenter>();
    ui.Child("Slot").Stretch().Picture("Referral/AvatarSlot");
    view.playerAvatarImage = WeakRef(&ui.Child("Avatar").Anchor(Ui::kCenter).Size(90, 90).Picture("Cosmetics/Avatar_Default"));
    view.playerFrameImage = WeakRef(&ui.Child("Frame").Stretch().Picture("Frames/Frame_01"));
    Ui mark = ui.Child("ReadyMark").Anchor(Ui::kTopLeft).Size(48, 48).Offset(20, -20);
    mark.Picture("Referral/ReadyMark");
    mark.Object().SetActive(false);
    view.readyMark = WeakRef(&mark.Object());
}
