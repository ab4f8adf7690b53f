/*
 * Builds two parts of the match screen as UI nodes in code and hands back the controller of each.
 * The versus layer is a stretched root that carries a controller and an animator, with an emblem,
 * four player cards, a title and a cancel mark beneath it. The score bar holds two badges around a
 * dash. Both builders create a node first and then give the controller a weak reference to it, so
 * the controllers find their widgets by these links and not by searching.
 */
#include "match/OnlineGameLayout.h"

#include <memory>
#include <string>

#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/Animator.h"
#include "match/PlayerGetReadyController.h"
#include "match/PlayerGetReadyItemPresenter.h"
#include "match/TeamScoreController.h"

namespace {

// "Close": the versus emblem shrinks away as the outcome title comes in.
std::shared_ptr<const AnimatorController> VersusController() {
    auto clip = std::make_shared<AnimationClip>();
    clip->name = "Close";
    clip->length = 0.4f;
    // Keys are time and scale: 1 at the start, a swell to 1.15 at 0.15 s, then 0 at 0.4 s, which
    // is also the clip's length. The curve finds its node by the name "Emblem", so the child made
    // in BuildVersus must keep that name.
    clip->curves.push_back({"Emblem", AnimatedProperty::ScaleXY, {{0, 1}, {0.15f, 1.15f}, {0.4f, 0}}});
    auto controller = std::make_shared<AnimatorController>();
    AnimatorState idle;
    idle.name = "Idle";
    idle.length = 1;
    controller->states.push_back(idle);
    AnimatorState close;
    close.name = "Close";
    close.clip = clip;
    controller->states.push_back(close);
    return controller;
}

// Makes one card and its resting place as siblings. `slot` indexes kSlotY, so it must be 0 to 3.
PlayerGetReadyItemPresenter& BuildCard(Ui parent, int slot) {
    // Even slots start on the left and odd ones on the right: slot 2 starts at (-1250, -200), slot
    // 3 at (1250, -600).
    const float x = slot % 2 == 0 ? -OnlineGameLayout::kCardStartX : OnlineGameLayout::kCardStartX;
    // An empty rectangle that marks where the card comes to rest, at x 0 and the slot's height. It
    // is not a child of the card, so moving the card leaves it in place.
    Ui target = parent.Child("Target" + std::to_string(slot)).Anchor(Ui::kCenter).Size(900, 300);
    target.Offset(0, OnlineGameLayout::kSlotY[slot]);
    Ui card = parent.Child("Card" + std::to_string(slot)).Anchor(Ui::kCenter).Size(900, 300).Offset(x, OnlineGameLayout::kSlotY[slot]);
    auto& item = card.Add<PlayerGetReadyItemPresenter>();
    item.targetTransform = WeakRef(&target.Rect());

    Ui banner = card.Child("Banner").Stretch();
    item.bannerImage = WeakRef(&banner.Sliced("Cosmetics/Banner_Default"));

    Ui avatar = card.Child("Avatar").Anchor(Ui::kRight).Size(220, 220).Offset(-150, 0);
    auto& avatarImage = avatar.Picture("Cosmetics/Avatar_Default");
    item.avatarImage = WeakRef(&avatarImage);
    // Negative insets push the frame 22 units past the avatar on each side, 264 by 264 around a
    // square of 220.
    Ui frame = avatar.Child("Frame").Stretch({-22, -22, -22, -22});
    item.frameImage = WeakRef(&frame.Picture("Cosmetics/Frame_Default"));

    Ui name = card.Child("DisplayName").Anchor(Ui::kRight).Size(380, 90).Offset(-480, 40);
    item.displayNameText = WeakRef(&name.Label("", "Heading", TextAnchor::MiddleRight));

    Ui level = card.Child("Level").Anchor(Ui::kRight).Size(96, 96).Offset(-340, -62);
    item.levelImage = WeakRef(&level.Picture("Star_1"));
    Ui levelNumber = card.Child("LevelNumber").Anchor(Ui::kRight).Size(240, 70).Offset(-530, -62);
    auto& levelLabel = levelNumber.Label("", "Body", TextAnchor::MiddleRight);
    levelLabel.persianDigits = true;
    item.levelText = WeakRef(&levelLabel);

    Ui logo = card.Child("Logo").Anchor(Ui::kLeft).Size(190, 190).Offset(130, 0);
    item.logoImage = WeakRef(&logo.Picture("Cosmetics/Logo_Default"));
    return item;
}

}  // namespace

namespace OnlineGameLayout {

PlayerGetReadyController& BuildVersus(Ui parent) {
    Ui root = parent.Child("PlayerGetReady").Stretch();
    auto& versus = root.Add<PlayerGetReadyController>();
    auto& animator = root.Add<Animator>();
    animator.controller = VersusController();
    versus.animator = WeakRef(&animator);

    Ui emblem = root.Child("Emblem").Anchor(Ui::kCenter).Size(200, 200);
    emblem.Picture("UI/Glow");
    emblem.Child("Vs").Stretch().Label("VS", "Display", TextAnchor::MiddleCenter);

    // Presenters go in by slot number, so index i here belongs to the same card as kSlotY[i] and
    // the kGoneY[i] copied next. Slots 0 and 1 leave upwards to 1700, slots 2 and 3 downwards to
    // -1700.
    for (int slot = 0; slot < 4; ++slot) versus.playerGetReadyItemPresenters.push_back(WeakRef(&BuildCard(root, slot)));
    versus.itemTargetYList.assign(std::begin(kGoneY), std::end(kGoneY));

    Ui titleTarget = root.Child("TitleTarget").Anchor(Ui::kCenter).Size(900, 140);
    versus.targetTitleTransform = WeakRef(&titleTarget.Rect());
    Ui title = root.Child("Title").Anchor(Ui::kCenter).Size(900, 140).Offset(0, 840);
    title.Frame("ribbon");
    versus.titleText = WeakRef(&title.Child("Text").Stretch({40, 40, 10, 24}).Label("", "Title", TextAnchor::MiddleCenter));
    versus.titleGameObject = WeakRef(&title.Object());
    // The title starts hidden. The controller holds the object itself besides its text, which
    // gives it the means to switch the whole ribbon on.
    title.Object().SetActive(false);
    versus.titleTargetY = 1300;

    Ui cancel = root.Child("Cancelled").Anchor(Ui::kCenter).Size(260, 260).Offset(0, 560);
    cancel.Fill("danger", "pill");
    cancel.Child("Mark").Stretch({50, 50, 50, 50}).Picture("UI/Icon_Close");
    versus.cancellGameObject = WeakRef(&cancel.Object());
    cancel.Object().SetActive(false);
    return versus;
}

TeamScoreController& BuildTeamScoreBar(Ui parent) {
    Ui bar = parent.Child("TeamScore").Anchor(Ui::kTop).Size(440, 140).Offset(0, -315);
    bar.Frame("panel");
    auto& team = bar.Add<TeamScoreController>();
    // With no current catalogue the bar is still built, and the two team sprites keep the
    // controller's initial values.
    if (auto* catalogue = AssetCatalogue::Current()) {
        team.teamASprite = catalogue->LoadSprite("Board/TurnCard_Red");
        team.teamBSprite = catalogue->LoadSprite("Board/TurnCard_Blue");
    }
    // Builds one badge and returns plain pointers to its image and score, which become weak
    // references below once both sides exist.
    auto side = [&bar](const char* name, float x, TextAnchor) -> std::pair<Image*, Text*> {
        Ui badge = bar.Child(name).Anchor(Ui::kCenter).Size(110, 120).Offset(x, 0);
        // Both badges start with the red card. Which team stands on which side is not fixed here;
        // the controller has both sprites to choose from.
        auto& image = badge.Picture("Board/TurnCard_Red", false);
        auto& score = badge.Child("Score").Stretch().Label("۰", "Amount", TextAnchor::MiddleCenter);
        score.persianDigits = true;
        return {&image, &score};
    };
    // The badges are 110 wide, so they cover -180 to -70 and 70 to 180. The dash, 120 wide, fits
    // between them from -60 to 60.
    auto [leftImage, leftText] = side("Left", -125, TextAnchor::MiddleCenter);
    auto [rightImage, rightText] = side("Right", 125, TextAnchor::MiddleCenter);
    bar.Child("Versus").Anchor(Ui::kCenter).Size(120, 130).Label("-", "Title", TextAnchor::MiddleCenter);
    team.leftSideImage = WeakRef(leftImage);
    team.leftSideScoreText = WeakRef(leftText);
    team.rightSideImage = WeakRef(rightImage);
    team.rightSideScoreText = WeakRef(rightText);
    return team;
}

}  // namespace OnlineGameLayout
