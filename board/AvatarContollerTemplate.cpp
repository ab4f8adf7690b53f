// The player bar's layout: four seat views, one per screen corner, around the board. Each seat
// is a card of its seat's colour with the avatar in its frame and timer ring at the outer end,
// the name and score beside it, the microphone or voice-off badge on the card's inner corner and
// the bubble for stickers and phrases toward the board.
#include "board/AvatarContoller.h"
#include "board/AvatarPresenter.h"
#include "board/FoldPathController.h"
#include "board/GrayscaleEffect.h"
#include "board/SeatTemplates.h"
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Animator.h"
#include "engine/ui/Button.h"
#include "framework/ui/FitText.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "framework/ui/UiAnimators.h"

namespace {

// The seat is laid out at this size and drawn at 0.75 of it (its turn bounce starts from there).
constexpr float kBodyWidth = 640, kBodyHeight = 300;
constexpr float kBodyScale = 0.75f;
constexpr float kAvatarBlock = 290;
constexpr float kBadge = 104;
constexpr float kFoldUnit = 110;  // canvas pixels per unit of the fold animation's world sprites

struct CornerLayout {
    const char* name;
    Vector2 anchor;
    Vector2 offset;
    bool right;  // the avatar at the right end, the inner side to the left
    bool top;    // the bubble hangs below the seat
};

constexpr CornerLayout kCorners[] = {
    {"Seat_DownLeft", Ui::kBottomLeft, {28, 60}, false, false},
    {"Seat_UpLeft", Ui::kTopLeft, {28, -70}, false, true},
    {"Seat_UpRight", Ui::kTopRight, {-28, -70}, true, true},
    {"Seat_DownRight", Ui::kBottomRight, {-28, 60}, true, false},
};

// A child centred on its parent's rectangle, whatever the parent's pivot: a new object sits on
// its parent's pivot until it is placed.
Ui Part(const Ui& parent, std::string name) { return parent.Child(std::move(name)).Anchor(Ui::kCenter); }

std::shared_ptr<const Sprite> Sprite(AssetCatalogue& catalogue, const std::string& key) {
    return catalogue.LoadSprite(key);
}

Button& BadgeButton(Ui parent, const char* name, const std::string& iconKey, const CornerLayout& corner) {
    auto& badge = GameButton::BuildIcon(parent, name, iconKey, kBadge);
    Ui ui(badge.GetGameObject());
    ui.Anchor(corner.right ? Ui::kTopLeft : Ui::kTopRight).Offset(corner.right ? -22 : 22, 22);
    return *badge.button;
}

void BuildAvatarBlock(AssetCatalogue& catalogue, Ui body, AvatarPresenter& seat, const CornerLayout& corner) {
    const float blockX = kBodyWidth / 2 - kAvatarBlock / 2 - 6;
    Ui block = Part(body, "AvatarBlock").Size(kAvatarBlock, kAvatarBlock).Offset(corner.right ? blockX : -blockX, 0);

    Ui speaking = Part(block, "Speaking").Stretch({-40, -40, -40, -40});
    Ui waves = Part(speaking, "Waves").Stretch();
    waves.Picture("UI/Glow", false).color = Ui::Theme().Colour("success");
    auto& animator = speaking.Add<Animator>();
    animator.controller = UiAnimators::Controller("SeatSpeaking");
    seat.speakingAnimator = WeakRef(&animator);

    Ui track = Part(block, "RingTrack").Stretch();
    track.Picture("Board/TimerRing_Track");
    Ui ring = Part(block, "Ring").Stretch();
    auto& fill = ring.Picture("Board/TimerRing");
    fill.type = ImageType::Filled;
    fill.fillMethod = FillMethod::Radial360;
    fill.fillOrigin = 2;  // from the top, running out clockwise like a clock's hand
    fill.fillClockwise = false;
    fill.fillAmount = 0;
    fill.color = Ui::Theme().Colour("primary");
    seat.fillImage = WeakRef(&fill);

    Ui avatar = Part(block, "Avatar").Stretch({46, 46, 46, 46});
    auto& avatarPicture = avatar.Picture("Cosmetics/Avatar_Default");
    seat.avatarImage = WeakRef(&avatarPicture);
    Ui frame = Part(block, "Frame").Stretch({30, 30, 30, 30});
    auto& framePicture = frame.Picture("Cosmetics/Frame_Default");
    seat.outerFrameImage = WeakRef(&framePicture);
    auto& frameGrey = frame.Add<GrayscaleEffect>();
    frameGrey.SetEnabled(false);
    seat.grayScaleIiEffects.push_back(WeakRef(&frameGrey));

    // The framed picture takes the tap that opens the player's profile.
    seat.inspectProfileButton = WeakRef(&frame.Add<Button>());

    // The fold's pictures are world sprites: a unit here is kFoldUnit canvas pixels.
    auto& foldObject = block.Object().CreateChild("FoldPath");
    foldObject.SetLocalScale({kFoldUnit, kFoldUnit, 1});
    auto& fold = foldObject.AddComponent<FoldPathController>();
    fold.foldAnimationPrefab = SeatTemplateKeys::FoldAnimation;
    seat.foldPathController = WeakRef(&fold);
    (void)catalogue;
}

void BuildInfo(Ui body, AvatarPresenter& seat, const CornerLayout& corner) {
    const float outer = kAvatarBlock + 16, inner = 30;
    Ui info = Part(body, "Info").Stretch(corner.right ? RectOffset{inner, outer, 30, 30} : RectOffset{outer, inner, 30, 30});
    Ui name = Part(info, "PlayerName").Stretch();
    name.Anchors({0, 0.52f}, {1, 1});
    auto& nameText = name.Label("", "Heading", TextAnchor::MiddleCenter);
    nameText.wrap = false;
    nameText.fontSize = 50;
    seat.playerNameText = WeakRef(&nameText);
    Ui score = Part(info, "Score").Stretch();
    score.Anchors({0, 0}, {1, 0.52f});
    auto& scoreText = score.Label("", "Amount", TextAnchor::MiddleCenter);
    scoreText.wrap = false;
    scoreText.fontSize = 84;
    scoreText.persianDigits = true;
    seat.scoreText = WeakRef(&scoreText);
    seat.playerNameColorOn = Ui::Theme().Colour("text");
    seat.playerNameColorOff = Ui::Theme().Colour("textMuted");
}

void BuildBubble(AssetCatalogue& catalogue, Ui body, AvatarPresenter& seat, const CornerLayout& corner) {
    // Toward the board: above the bottom seats, below the top ones, over the inner half.
    Ui bubble = Part(body, "Bubble").Anchor(corner.top ? Ui::kBottom : Ui::kTop).Size(330, 290);
    bubble.Pivot({0.5f, corner.top ? 1.0f : 0.0f}).Offset(corner.right ? -90 : 90, corner.top ? -4 : 4);
    Ui background = Part(bubble, "Background").Stretch();
    background.Sliced("Board/Bubble");
    if (corner.top) background.Object().SetLocalScale({1, -1, 1});  // its tail points up at the seat
    Ui chat = Part(bubble, "Chat").Stretch({40, 40, corner.top ? 62.0f : 36.0f, corner.top ? 36.0f : 62.0f});
    auto& phrase = chat.Picture("Cosmetics/Chat_Default");
    seat.chatImage = WeakRef(&phrase);
    Ui place = Part(bubble, "StickerPlace").Size(220, 220).Offset(0, corner.top ? -14 : 14);
    seat.stickerHolder = WeakRef(&place.Object());
    seat.bubbleHolder = WeakRef(&bubble.Object());
    bubble.Object().SetActive(false);
    (void)catalogue;
}

void BuildSeat(AssetCatalogue& catalogue, Ui bar, AvatarContoller& controller, const CornerLayout& corner) {
    Ui root = bar.Child(corner.name).Anchor(corner.anchor).Size(kBodyWidth * kBodyScale, kBodyHeight * kBodyScale);
    root.Offset(corner.offset.x, corner.offset.y);
    auto& seat = root.Add<AvatarPresenter>();
    Ui body = Part(root, "Body").Size(kBodyWidth, kBodyHeight).Scale(kBodyScale);
    seat.seatBody = WeakRef(&body.Object());

    Ui card = Part(body, "TurnCard").Stretch();
    auto& cardImage = card.Sliced("Board/TurnCard_Red");
    seat.turnCardImage = WeakRef(&cardImage);
    for (const char* key : {"Board/TurnCard_Red", "Board/TurnCard_Blue", "Board/TurnCard_Green", "Board/TurnCard_Yellow"}) {
        seat.turnCardSpriteList.push_back(Sprite(catalogue, key));
    }
    auto& cardGrey = card.Add<GrayscaleEffect>();
    cardGrey.graySprite = Sprite(catalogue, "Board/TurnCard_Gray");
    cardGrey.SetEnabled(false);
    seat.grayScaleIiEffects.push_back(WeakRef(&cardGrey));

    BuildAvatarBlock(catalogue, body, seat, corner);
    BuildInfo(body, seat, corner);

    auto& mic = BadgeButton(body, "MicButton", "Board/Icon_Unmute", corner);
    seat.micButton = WeakRef(&mic);
    if (auto* face = mic.GetGameObject().GetComponent<GameButton>()) seat.micButtonTargetImage = face->icon;
    seat.muteSprite = Sprite(catalogue, "Board/Icon_Mute");
    seat.unMuteSprite = Sprite(catalogue, "Board/Icon_Unmute");
    seat.disabledVoiceChatButton = WeakRef(&BadgeButton(body, "VoiceOffButton", "UI/Icon_MicOff", corner));
    auto& gift = GameButton::BuildIcon(body, "GiftButton", "UI/Icon_Gift", kBadge);
    Ui(gift.GetGameObject()).Anchor(corner.right ? Ui::kBottomLeft : Ui::kBottomRight).Offset(corner.right ? -22 : 22, -22);
    seat.giftButton = gift.button;
    gift.GetGameObject().SetActive(false);  // nothing to give yet

    seat.looseOrLeftAvatarSprite = Sprite(catalogue, "Avatars/Avatar_LostOrLeft");
    BuildBubble(catalogue, body, seat, corner);
    controller.avatarPresenterList.push_back(WeakRef(&seat));
}

void BuildAvatarContoller(AssetCatalogue& catalogue, GameObject& root) {
    Ui bar = Ui::Root(root);
    auto& controller = bar.Add<AvatarContoller>();
    controller.changeTurnOnScale = {1, 1, 1};
    controller.changeTurnOffScale = {0.9f, 0.9f, 1};
    for (const auto& corner : kCorners) BuildSeat(catalogue, bar, controller, corner);
}

// The default pack's sticker: its picture, sized by the bubble.
void BuildDefaultSticker(GameObject& root) {
    Ui sticker = Ui(root).Size(AvatarPresenter::StickerSize, AvatarPresenter::StickerSize);
    Part(sticker, "Picture").Stretch().Picture("Cosmetics/Sticker_Default");
}

}  // namespace

void RegisterPlayerBarTemplates(AssetCatalogue& catalogue) {
    AssetCatalogue* source = &catalogue;
    catalogue.RegisterTemplate(AvatarContoller::kTemplateKey,
                               [source](GameObject& root) { BuildAvatarContoller(*source, root); });
    catalogue.RegisterTemplate(SeatTemplateKeys::DefaultSticker, [](GameObject& root) { BuildDefaultSticker(root); });
}
