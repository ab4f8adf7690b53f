// The progression path dialog's layout: the waiting chest's block at the top (the level badge,
// then either the ready chest with its claim button or a line on what the path gives), the path
// under it as a scrolling column of level markers, dots and items; and the path's three
// templates, registered apart so the path is built from them.
#include <string>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "framework/ui/UiAnimators.h"
#include "framework/widgets/TemplateBuilders.h"
#include "progression/PathLevelProgressions.h"
#include "progression/PathViewTemplates.h"
#include "progression/PointRewards.h"
#include "progression/Popup_Progression.h"

namespace {

// Shared by the path's rows, the status block and the path panel, so they line up in one column.
constexpr float kWidth = 900;
// Also subtracted from the path panel's height below, so a taller status block shortens the path
// by the same amount.
constexpr float kStatusHeight = 340;
constexpr float kMarkerSide = 150;

// Gives null when no catalogue is current, so callers must accept an item without that sprite.
std::shared_ptr<const Sprite> SpriteOf(const char* key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

}  // namespace

// The marker starts locked and with an empty number: SetupLevel fills the label and UnlockLevel
// hides the Locked object, both through the references wired here.
void PathViewTemplates::BuildMarker(GameObject& root) {
    Ui row = Ui(root).Size(kWidth, kMarkerSide);
    auto& marker = row.Add<PathLevelProgressions>();
    Ui disc = row.Child("Marker").Anchor(Ui::kCenter).Size(kMarkerSide, kMarkerSide);
    disc.Picture("Progression/Marker");
    auto& number = disc.Child("Number").Stretch({0, 0, 0, 10}).Label("", "Title", TextAnchor::MiddleCenter);
    number.wrap = false;
    marker.numberLevels = WeakRef(&number);
    Ui locked = disc.Child("Locked").Stretch();
    locked.Picture("Progression/Marker_Locked");
    marker.locked = WeakRef(&locked.Object());
}

// Needs no component, as a dot has no state to set or unlock. The 44-high row leaves 4 units above
// and below the 36-unit dot.
void PathViewTemplates::BuildDot(GameObject& root) {
    Ui row = Ui(root).Size(kWidth, 44);
    row.Child("Dot").Anchor(Ui::kCenter).Size(36, 36).Picture("Progression/Dot");
}

void PathViewTemplates::BuildItem(GameObject& root) {
    Ui row = Ui(root).Size(kWidth, 190);
    auto& item = row.Add<PointRewards>();
    Ui plate = row.Child("Plate").Anchor(Ui::kCenter).Size(660, 190);
    // The plate starts with the same sprite as lockBackGround, so a new item looks locked without
    // any call; Unlock later swaps in the other one.
    item.backGrounds = WeakRef(&plate.Sliced("Progression/Item_Locked"));
    item.lockBackGround = SpriteOf("Progression/Item_Locked");
    item.unLockBackGround = SpriteOf("Progression/Item_Unlocked");
    auto& icon = plate.Child("Icon").Anchor(Ui::kRight).Size(150, 150).Offset(-30, 4).Add<Image>();
    icon.preserveAspect = true;
    item.rewardIconChest = WeakRef(&icon);
    // The wide right inset of 196 keeps the title clear of the icon on that side.
    auto& title = plate.Child("Title").Stretch({30, 196, 20, 20}).Label("", "Heading", TextAnchor::MiddleRight);
    title.wrap = false;
    item.titleRewards = WeakRef(&title);
}

// Builds the widget tree and stores references to its parts in the dialog's fields. OnCreated
// checks most of these in debug builds, so a part that is renamed or dropped here must keep its
// field wired.
void Popup_Progression::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_Progression>();
    auto& card = detail::BuildDialogRoot(root, dialog, {1000, 1720});
    dialog.SetTitle("مسیر پیشرفت");
    // These three keys must match the ones Register uses, since Setup passes them on to have the
    // path built.
    dialog.levelTemplate = PathViewTemplates::kMarker;
    dialog.dotTemplate = PathViewTemplates::kDot;
    dialog.itemTemplate = PathViewTemplates::kItem;

    // No button row: the claim button sits in the chest's block, so the path takes the foot too.
    const float pad = Ui::Space("l");
    // The larger top inset, 60% of the ribbon's height plus the padding, leaves room for the title
    // ribbon. The path's height repeats this term, so the two must change together.
    Ui content = card.Content().Stretch({pad, pad, DialogCard::kRibbonHeight * 0.6f + pad, pad});
    // The gap of 24 is counted again in the path's height: status block and gap take 340 + 24 =
    // 364 units before the path begins.
    content.Column(24, {}, TextAnchor::UpperCenter);

    Ui status = content.Child("Status").Size(kWidth, kStatusHeight);
    status.Frame("panel");
    Ui badge = status.Child("LevelBadge").Anchor(Ui::kTopRight).Pivot({1, 1}).Size(250, 84).Offset(-24, -24);
    badge.Fill("navyDeep", "pill");
    auto& levelText = badge.Child("Text").Stretch({16, 16, 0, 0}).Label("", "Heading", TextAnchor::MiddleCenter);
    levelText.wrap = false;
    dialog.cliamReadyLevelText = WeakRef(&levelText);

    // Ready and NoReady both stretch over the whole status block, so they would overlap if shown
    // together.
    Ui ready = status.Child("Ready").Stretch();
    auto& readyAnimator = ready.Add<Animator>();
    readyAnimator.controller = UiAnimators::Controller("ProgressionReady");
    dialog.readyAnimator = WeakRef(&readyAnimator);
    Ui chest = ready.Child("Chest").Anchor(Ui::kLeft).Size(230, 230).Offset(150, 0);
    chest.Child("Glow").Stretch({-40, -40, -40, -40}).Picture("UI/Glow");
    chest.Child("Picture").Stretch().Picture("Chests/Chest_Closed");
    auto& readyLine = ready.Child("Line").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(560, 70).Offset(-24, 12)
                          .Label("صندوقچه‌ات آماده است!", "Heading", TextAnchor::MiddleRight);
    readyLine.wrap = false;
    auto& claim = GameButton::Build(ready, "ClaimButton", ButtonKind::Success, "دریافت جایزه", {360, 110});
    Ui(claim.GetGameObject()).Anchor(Ui::kBottomRight).Pivot({1, 0}).Offset(-24, 24);
    // Setup attaches the claim listener to this inner button, not to the GameButton around it.
    dialog.claimedButton = claim.button;
    dialog.ready = WeakRef(&ready.Object());

    Ui noReady = status.Child("NoReady").Stretch();
    noReady.Child("Flag").Anchor(Ui::kLeft).Size(180, 180).Offset(130, 0).Picture("Progression/Button_Default");
    auto& line = noReady.Child("Line").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(620, 170).Offset(-24, -50)
                     .Label("بازی کن و سطحت را بالا ببر تا صندوقچه‌های بعدی باز شوند.", "BodyMuted",
                            TextAnchor::MiddleRight);
    // Unlike the single-line labels, this longer sentence may break within its 620 by 170 box.
    line.wrap = true;
    dialog.noReady = WeakRef(&noReady.Object());
    // Starts hidden so that only the ready block is active until CheckClaimedReward hands both to
    // the manager.
    noReady.Object().SetActive(false);

    // The path: a column that grows with its children inside a clipped viewport.
    Ui path = content.Child("Path").Size(kWidth, 1720 - DialogCard::kRibbonHeight * 0.6f - 2 * pad - kStatusHeight - 24 - pad);
    path.Frame("panel");
    Ui viewport = path.Child("Viewport").Stretch({8, 8, 8, 8});
    viewport.Add<RectMask2D>();
    // Fully transparent, but the fill still gives the viewport the Image that the next line
    // fetches, so it must come first.
    viewport.Fill("navy").color.a = 0;
    // Lets the viewport receive touches in the empty space around the items, so a drag can begin
    // there too.
    viewport.Object().GetComponent<Image>()->raycastTarget = true;
    // Pinned to the viewport's top edge with its pivot there, so the content grows downwards from
    // a height of zero as rows are added.
    Ui pathContent = viewport.Child("Content").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(0, 0);
    // Fits the height only; the width follows the viewport through the anchors. The 40-unit
    // padding keeps the end rows off the edges.
    pathContent.Column(0, {0, 0, 40, 40}, TextAnchor::UpperCenter).FitContent(false, true);
    auto& scroll = path.Add<ScrollRect>();
    scroll.content = WeakRef(&pathContent.Rect());
    scroll.viewport = WeakRef(&viewport.Rect());
    // The same rect serves the scroll view and the dialog: rows are built under it and
    // ScrollToItem moves it.
    dialog.content = WeakRef(&pathContent.Rect());
    dialog.scrollRect = WeakRef(&scroll);
    // The target marker comes to rest in the middle of the viewport.
    dialog.moveToSelfItemOffset = {0, RectTransform::RectOf(&viewport.Object()).height / 2, 0};
}

// Stores builder functions under their keys without building anything; this has to happen before a
// dialog asks for its path.
void PathViewTemplates::Register(AssetCatalogue& catalogue) {
    catalogue.RegisterTemplate(kMarker, &BuildMarker);
    catalogue.RegisterTemplate(kDot, &BuildDot);
    catalogue.RegisterTemplate(kItem, &BuildItem);
}
