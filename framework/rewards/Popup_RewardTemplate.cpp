// The reward reveal's layout and its pieces: the dialog, the chest, the card and the grid item,
// and the tournament's small card.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "framework/rewards/ChestItemPresenter.h"
#include "framework/rewards/ChestItems.h"
#include "framework/widgets/LoadingAnimation.h"
#include "framework/rewards/Popup_Reward.h"
#include "framework/rewards/RewardItem.h"
#include "framework/rewards/RewardItemPresenters.h"
#include "framework/ui/DialogCard.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/UiAnimators.h"

namespace {

Animator& AddAnimator(Ui ui, std::string_view controller) {
    auto& animator = ui.Add<Animator>();
    animator.controller = UiAnimators::Controller(controller);
    animator.useUnscaledTime = true;
    return animator;
}

// Takes no raycasts because a glow is usually wider than what it lights (600 on the 340 chest, 900
// on the 400 card) and would otherwise catch taps well outside it. The image is returned so that
// callers can reach its object and switch it off.
Image& Glow(Ui parent, std::string name, float side, std::string_view colour) {
    Ui glow = parent.Child(std::move(name)).Anchor(Ui::kCenter).Size(side, side);
    auto& image = glow.Picture("UI/Glow");
    image.color = Ui::Theme().Colour(colour);
    image.raycastTarget = false;
    return image;
}

// Wrapping is off, so a long string runs past its box instead of breaking onto a second line. Text
// that can vary in length, such as a name, has to be shrunk by whoever sets it.
Text& Caption(Ui ui, std::string text, std::string_view style, float size) {
    auto& label = ui.Label(std::move(text), style, TextAnchor::MiddleCenter);
    label.fontSize = size;
    label.wrap = false;
    return label;
}

// The length of the field's array decides how many children are made, so the row and the array
// can't drift apart. Four badges give Badge0 to Badge3, with images[i] pointing at the child of
// the same number. The references are weak: the row's objects own the images.
template <size_t N>
void ImageRow(Ui row, const char* prefix, const std::string& sprite, Vector2 size, std::array<WeakRef<Image>, N>& images) {
    row.Row("xs", {}, TextAnchor::MiddleCenter);
    for (size_t i = 0; i < N; ++i) {
        images[i] = WeakRef(&row.Child(prefix + std::to_string(i)).Size(size.x, size.y).Picture(sprite));
    }
}

}  // namespace

// Builds the dialog on the root itself, with the component, canvas, animator and button all on one
// object. Child order is drawing order: the backdrop first, then the card with its shine, title,
// contents and hint. The fields are weak references into this tree, so a child that is removed
// leaves its field empty rather than dangling.
void Popup_Reward::BuildTemplate(GameObject& root) {
    Ui ui = Ui::Root(root);
    auto& dialog = ui.Add<Popup_Reward>();
    auto& canvas = ui.Add<Canvas>();
    // A canvas nested under another one ignores its own sorting layer unless it overrides sorting,
    // so this has to be on for "Popup" to count.
    canvas.overrideSorting = true;
    canvas.sortingLayerName = "Popup";
    dialog.canvas = WeakRef(&canvas);
    ui.Add<CanvasGroup>();
    dialog.animator = WeakRef(&AddAnimator(ui, DialogCard::kAnimatorController));
    // Every tap anywhere on the dialog is one step.
    ui.Add<Button>().onClick.AddPersistentListener([self = WeakRef(&dialog)] {
        // The listener holds the dialog weakly: it doesn't keep the dialog alive, and a click that
        // comes after its destruction does nothing.
        if (self) self->DoBasedState();
    });
    // The button sits on the root, so the root object is what this field refers to.
    dialog.backGroundButton = WeakRef(&root);

    // The root has a button but no picture of its own to be hit. This full-size raycast target
    // receives the taps, which then rise to the button, and it keeps them from reaching whatever
    // lies behind the dialog.
    ui.Child("Backdrop").Stretch().Fill("backdropDeep").raycastTarget = true;
    Ui stage = ui.Child("Card").Stretch();
    Glow(stage, "Shine", 1500, "highlight");
    Ui title = stage.Child("Title").StretchWidth(170, 1).Offset(0, -120);
    auto& titleLabel = title.Label("جوایز شما", "Display", TextAnchor::MiddleCenter);
    titleLabel.fontSize = 92;
    titleLabel.wrap = false;
    dialog.titleText = WeakRef(&titleLabel);

    // The chest sits low; its cards rise above it, and the grid takes their place at the end.
    dialog.content = WeakRef(&stage.Child("Content").Stretch().Object());
    // Cells of 220 to 250.5 wide, three or four to a row as the count sets them; drawn a little
    // larger than their cells, which the items' own scale (0.7) brings back.
    Ui bottom = stage.Child("ContentBottom").Anchor(Ui::kCenter).Size(930, 600).Offset(0, 255).Scale(1.15f);
    auto& grid = bottom.Add<GridLayoutGroup>();
    // A starting size within the range above. Four cells of 230 take 920 of the 930 wide box; at
    // 250.5 three take 751.5, while four would need 1002 and no longer fit.
    grid.cellSize = {230, 300};
    grid.childAlignment = TextAnchor::MiddleCenter;
    // Filling starts at the upper right, so the rewards follow the right-to-left order of the
    // Persian text.
    grid.startCorner = GridLayoutGroup::Corner::UpperRight;
    dialog.contentBottom = WeakRef(&bottom.Object());
    dialog.contentBottomGrid = WeakRef(&grid);

    Ui hint = stage.Child("Hint").StretchWidth(90, 0).Offset(0, 110);
    Caption(hint, "برای ادامه روی صفحه بزنید", "BodyMuted", 40);

    // Comes after the card is built, so what it adds to the root follows the backdrop and the card
    // in child order and draws over them.
    dialog.loadingAnimation = WeakRef(&LoadingAnimation::Build(root));
}


// Stacks a closed and an open chest in the same rectangle, with the open one inactive, so changing
// from one to the other moves nothing. The glow is made first and therefore lies behind both
// pictures.
void ChestItems::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Anchor(Ui::kCenter).Size(340, 340).Offset(0, -300);
    auto& chest = ui.Add<ChestItems>();
    chest.animatorChest = WeakRef(&AddAnimator(ui, "RewardChest"));
    Glow(ui, "Glow", 600, "primary");
    ui.Child("Closed").Stretch().Picture("Chests/Chest_Closed").raycastTarget = false;
    Ui open = ui.Child("Open").Stretch();
    open.Picture("Chests/Chest_Open").raycastTarget = false;
    open.Object().SetActive(false);

    Ui label = ui.Child("CardLabel").Anchor(Ui::kTopRight).Size(104, 104).Offset(-24, -34);
    label.Picture("UI/RedDot");
    // The count is a child of the label, so hiding the label hides the red dot and its number
    // together. It starts empty and needs a value before the label is shown.
    chest.countRewardText = WeakRef(&Caption(label.Child("Count").Stretch(), "", "Badge", 50));
    chest.cardLabel = WeakRef(&label.Object());
    label.Object().SetActive(false);
}

void ChestItems::OnCreated() {
#ifndef NDEBUG
    // Checks in debug builds only that the references a template has to supply are set, passing
    // each with its name. A new required field needs its own entry here to be covered.
    CheckEditorFields(kTemplateKey, {{"animatorChest", animatorChest.Get() != nullptr},
                                     {"countRewardText", countRewardText.Get() != nullptr},
                                     {"cardLabel", cardLabel.Get() != nullptr}});
#endif
}

// Lays out a 400 by 700 card: the face takes 520 from the top and the balance 166 from the bottom,
// which leaves a gap of 14. The item block, its cosmetic parts and the balance all start inactive,
// so an unfilled card shows just its face.
void ChestItemPresenter::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Anchor(Ui::kCenter).Size(400, 700).Offset(0, 250);
    auto& card = ui.Add<ChestItemPresenter>();
    ui.Add<CanvasGroup>();
    card.cardAnimator = WeakRef(&AddAnimator(ui, "RewardChestCard"));

    // The effects share the face's rectangle but are made before it, so a glow shows around the
    // card's edges and not over its picture.
    Ui effects = ui.Child("Effects").Anchor(Ui::kTop).Size(400, 520);
    const char* const colours[] = {"coin", "gem", "text"};
    const char* const names[] = {"EffectCoin", "EffectGem", "EffectItem"};
    // The field's size drives the loop, so both name lists need an entry for every element. The
    // position carries the meaning: 0 is the coin glow, 1 the gem glow and 2 the item glow.
    for (size_t i = 0; i < card.particlesSystem.size(); ++i) {
        auto& glow = Glow(effects, names[i], 900, colours[i]);
        card.particlesSystem[i] = WeakRef(&glow.GetGameObject());
        glow.GetGameObject().SetActive(false);
    }

    Ui face = ui.Child("Face").Anchor(Ui::kTop).Size(400, 520);
    card.cardFace = WeakRef(&face.Picture("Rewards/Card_Item", false));
    Ui item = face.Child("Item").Stretch();
    card.itemBlock = WeakRef(&item.Object());
    // The icon, frame, badges and lines are all centred 80 above the middle, so each kind of
    // cosmetic appears in the same place. The 290 frame leaves a margin of 25 on every side of the
    // 240 icon.
    Ui iconUi = item.Child("Icon").Anchor(Ui::kCenter).Size(240, 240).Offset(0, 80);
    card.iconImage = WeakRef(&iconUi.Picture("Cosmetics/Avatar_Default"));
    Ui frame = item.Child("FrameAvatar").Anchor(Ui::kCenter).Size(290, 290).Offset(0, 80);
    // The frame is kept twice: as an image, to change its picture, and as an object, to show or
    // hide it.
    card.frameAvatarImage = WeakRef(&frame.Picture("Cosmetics/Frame_Default"));
    card.frameAvatar = WeakRef(&frame.Object());
    frame.Object().SetActive(false);
    Ui badges = item.Child("Badges").Anchor(Ui::kCenter).Size(380, 96).Offset(0, 80);
    ImageRow(badges, "Badge", "Cosmetics/Badge_Default_Red", {72, 72}, card.badgesListImage);
    card.badgeRow = WeakRef(&badges.Object());
    badges.Object().SetActive(false);
    Ui lines = item.Child("Lines").Anchor(Ui::kCenter).Size(340, 240).Offset(0, 80);
    ImageRow(lines, "Line", "Cosmetics/Line_Default_Vertical_Red", {52, 220}, card.lineListImage);
    card.lineRow = WeakRef(&lines.Object());
    lines.Object().SetActive(false);
    card.amount = WeakRef(&Caption(item.Child("Amount").StretchWidth(84, 0).Offset(0, 134), "", "Amount", 58));
    // The insets leave a strip 352 wide (400 less 24 on each side) and 110 high (520 - 404 - 6),
    // under the amount.
    card.packageNameText = WeakRef(&Caption(item.Child("Name").Stretch({24, 24, 404, 6}), "", "Title", 44));
    item.Object().SetActive(false);

    // The balance under the card: its caption and a pill with the running amount.
    Ui balance = ui.Child("Balance").Anchor(Ui::kBottom).Size(400, 166);
    card.countLabel = WeakRef(&Caption(balance.Child("Caption").StretchWidth(58, 1), "", "Body", 36));
    Ui pill = balance.Child("Pill").Anchor(Ui::kBottom).Size(380, 96);
    pill.Fill("navyDeep", "pill");
    Ui pillIcon = pill.Child("Icon").Anchor(Ui::kRight).Size(80, 80).Offset(-12, 0);
    card.iconLabel = WeakRef(&pillIcon.Picture("Coin"));
    // The right inset of 104 keeps the number off the icon, which takes 92 from that edge: 80 wide
    // and moved in by 12.
    card.amountText = WeakRef(&Caption(pill.Child("Amount").Stretch({24, 104, 0, 0}), "", "Amount", 50));
    card.scrollBar = WeakRef(&balance.Object());
    balance.Object().SetActive(false);
}

void ChestItemPresenter::OnCreated() {
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"cardFace", cardFace.Get() != nullptr},
                                     {"packageNameText", packageNameText.Get() != nullptr},
                                     {"amount", amount.Get() != nullptr},
                                     {"iconImage", iconImage.Get() != nullptr},
                                     {"frameAvatar", frameAvatar.Get() != nullptr},
                                     {"scrollBar", scrollBar.Get() != nullptr},
                                     {"amountText", amountText.Get() != nullptr},
                                     {"countLabel", countLabel.Get() != nullptr},
                                     {"iconLabel", iconLabel.Get() != nullptr},
                                     {"cardAnimator", cardAnimator.Get() != nullptr}});
#endif
    // Stands outside the debug block because the services are needed in every build.
    FindServices();
}

// Builds the grid item with the default avatar under the icon and the avatar frame over it. That
// order lets one icon serve both ways: as a portrait inside the frame, or as a frame picture laid
// over the default avatar.
void RewardItemPresenters::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Size(250, 300);
    auto& view = ui.Add<RewardItemPresenters>();
    view.background = WeakRef(&ui.Child("Background").Stretch().Picture("Rewards/Card_Item", false));
    Ui item = ui.Child("Item").Stretch();
    view.itemBlock = WeakRef(&item.Object());
    Ui avatar = item.Child("AvatarDefault").Anchor(Ui::kCenter).Size(150, 150).Offset(0, 40);
    avatar.Picture("Cosmetics/Avatar_Default");
    view.avatarDefault = WeakRef(&avatar.Object());
    avatar.Object().SetActive(false);
    view.iconImage = WeakRef(&item.Child("Icon").Anchor(Ui::kCenter).Size(160, 160).Offset(0, 40).Picture("Coin_03"));
    Ui frame = item.Child("FrameAvatar").Anchor(Ui::kCenter).Size(186, 186).Offset(0, 40);
    frame.Picture("Cosmetics/Frame_Default");
    view.frameAvatar = WeakRef(&frame.Object());
    frame.Object().SetActive(false);
    Ui badges = item.Child("Badges").Anchor(Ui::kCenter).Size(240, 60).Offset(0, 40);
    // Four badges of 46 take 184 of the row's 240; the four lines below take 128 of 200.
    ImageRow(badges, "Badge", "Cosmetics/Badge_Default_Red", {46, 46}, view.badgsListImage);
    view.contentBadgs = WeakRef(&badges.Object());
    badges.Object().SetActive(false);
    Ui lines = item.Child("Lines").Anchor(Ui::kCenter).Size(200, 150).Offset(0, 40);
    ImageRow(lines, "Line", "Cosmetics/Line_Default_Vertical_Red", {32, 140}, view.lineListImage);
    view.lineRow = WeakRef(&lines.Object());
    lines.Object().SetActive(false);
    // The amount begins 72 from the bottom, just above the name, whose box reaches from 6 to 70.
    view.amount = WeakRef(&Caption(item.Child("Amount").StretchWidth(60, 0).Offset(0, 72), "", "Amount", 40));
    view.packageNameText = WeakRef(&Caption(item.Child("Name").StretchWidth(64, 0).Offset(0, 6), "", "Badge", 32));
    // Hidden until Setup or FillCosmetic has content for it, so a cosmetic still loading shows a
    // plain card.
    item.Object().SetActive(false);
}

void RewardItemPresenters::OnCreated() {
#ifndef NDEBUG
    CheckEditorFields(kTemplateKey, {{"packageNameText", packageNameText.Get() != nullptr},
                                     {"amount", amount.Get() != nullptr},
                                     {"itemBlock", itemBlock.Get() != nullptr},
                                     {"iconImage", iconImage.Get() != nullptr},
                                     {"frameAvatar", frameAvatar.Get() != nullptr}});
#endif
    // Has to run before Setup, which uses assetLoader without testing it.
    FindServices();
}

// Unlike the larger cards, this one has no item block to reveal: its icon and amount start active.
// The three glows come before the background and, at 300 across on a 200 by 240 card, show around
// its edges.
void RewardItem::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Size(200, 240);
    auto& card = ui.Add<RewardItem>();
    card.animator = WeakRef(&AddAnimator(ui, "RewardItem"));
    for (const char* name : {"Effect0", "Effect1", "Effect2"}) {
        auto& glow = Glow(ui, name, 300, "primary");
        // The order of the names fixes the indices, and ShowEffect relies on them: it lights
        // element 2, which is Effect2.
        card.effects.push_back(WeakRef(&glow.GetGameObject()));
        glow.GetGameObject().SetActive(false);
    }
    ui.Child("Background").Stretch().Picture("Rewards/Card_Item", false);
    card.icon = WeakRef(&ui.Child("Icon").Anchor(Ui::kCenter).Size(120, 120).Offset(0, 24).Picture("Coin"));
    card.amount = WeakRef(&Caption(ui.Child("Amount").StretchWidth(56, 0).Offset(0, 8), "", "Amount", 36));
}
