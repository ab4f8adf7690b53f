// The inbox's row layouts: the invitation (the inviter's avatar at the reading side, the
// sentence, the arena with its board size and entry fee, accept and reject at the far side), the
// friend request (avatar, name, the sentence, accept and reject) and the alerts tab's one text.
// A tap on the avatar opens the sender's profile.
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/AvatarView.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "social/AlertNotificationItemPresenter.h"
#include "social/InviteNotificationItemPresenter.h"
#include "social/RequestNotificationItemPresenter.h"

namespace {

// Builds the inbox rows in code on a root object handed in. Each BuildTemplate sizes and frames
// the root, adds its presenter, then creates the child widgets and stores weak references to them
// in the presenter's fields. The invitation and request rows share the face and answer builders
// and give their texts the width left between the two. Labels start empty, so a row shows no text
// of its own until they are set.
constexpr float kRowWidth = 900;
constexpr float kInviteRowHeight = 330;
constexpr float kRequestRowHeight = 250;
constexpr float kButtonsWidth = 190;

// Plain pointers for use during the build only; the row keeps weak references instead.
struct RowFace {
    AvatarView* avatar;
    Image* levelImage;
    Button* profile;
};

// The avatar with its level star at the reading side; the avatar is the profile button.
RowFace BuildFace(Ui ui, float height) {
    const float pad = Ui::Space("m");
    // Square, as high as the row allows but at most 200. With a pad of 30, the 330 row gives 270
    // and is cut to 200, while the 250 row gives 190.
    const float side = std::min(height - 2 * pad, 200.0f);
    auto& avatar = AvatarView::Build(ui, "Avatar", side);
    Ui face(avatar.GetGameObject());
    face.Anchor(Ui::kRight).Offset(-pad, 0);
    auto* star = avatar.levelBadge->GetComponent<Image>();
    star->preserveAspect = true;
    avatar.levelBadge->SetActive(true);
    avatar.SetPresence(std::nullopt);
    auto* picture = avatar.avatar.Get();
    // The button sits on the face object and has the picture as its target graphic, so the picture
    // must accept touches for a tap to open the profile.
    picture->raycastTarget = true;
    auto& profile = face.Add<Button>();
    profile.targetGraphic = WeakRef<Graphic>(picture);
    return {&avatar, star, &profile};
}

// Accept above reject at the far side.
std::pair<Button*, Button*> BuildAnswers(Ui ui, float height) {
    const float pad = Ui::Space("m");
    // Anchor and pivot are both at the left edge, so the offset is exactly the gap to the row's
    // edge.
    Ui far = ui.Child("Answers").Anchor(Ui::kLeft).Pivot({0, 0.5f}).Size(kButtonsWidth, height - 2 * pad).Offset(pad, 0);
    far.Column("s", {}, TextAnchor::MiddleCenter);
    auto& accept = GameButton::Build(far, "AcceptButton", ButtonKind::Success, "قبول", {kButtonsWidth, 96});
    auto& reject = GameButton::Build(far, "RejectButton", ButtonKind::Danger, "رد", {kButtonsWidth, 96});
    return {accept.button.Get(), reject.button.Get()};
}

// The face and the answers of a row, into the row's fields of the same names.
template <typename Row>
void BuildFaceAndAnswers(Ui ui, Row& row, float height) {
    // Works for a row type that has all seven fields set here. The avatar, frame and level text
    // references are taken over from the AvatarView; the others are made from the pointers
    // returned by the builders.
    const auto face = BuildFace(ui, height);
    row.avatarImage = face.avatar->avatar;
    row.frameImage = face.avatar->frame;
    row.levelImage = WeakRef(face.levelImage);
    row.levelText = face.avatar->levelText;
    row.profileButton = WeakRef(face.profile);
    const auto [accept, reject] = BuildAnswers(ui, height);
    row.acceptButton = WeakRef(accept);
    row.rejectButton = WeakRef(reject);
}

// Returns the same text, so it can wrap a Label call inside an expression.
Text& NoWrap(Text& text) {
    text.wrap = false;
    return text;
}

}  // namespace

void InviteNotificationItemPresenter::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Size(kRowWidth, kInviteRowHeight);
    ui.Frame("row");
    auto& row = ui.Add<InviteNotificationItemPresenter>();
    BuildFaceAndAnswers(ui, row, kInviteRowHeight);

    // The sentence over the arena line, between the avatar and the answers.
    const float pad = Ui::Space("m");
    // The 200 is the avatar's cap in BuildFace and must change with it, or the text runs under the
    // avatar or leaves a gap. With a pad of 30, textRight is 260 and textLeft 250, which leaves a
    // width of 390.
    const float textRight = 200 + 2 * pad, textLeft = kButtonsWidth + 2 * pad;
    const float width = kRowWidth - textRight - textLeft;
    Ui middle = ui.Child("Middle").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(width, kInviteRowHeight - 2 * pad).Offset(-textRight, 0);
    middle.Column("xs", {}, TextAnchor::UpperRight);
    auto& message = middle.Child("Message").Size(width, 190).Label("", "Body", TextAnchor::MiddleRight);
    message.fontSize = 32;
    message.wrap = true;
    row.messageText = WeakRef(&message);
    Ui arena = middle.Child("Arena").Size(width, 96);
    arena.Row("s", {}, TextAnchor::MiddleRight);
    row.arenaImage = WeakRef(&arena.Child("ArenaImage").Size(84, 84).Picture("ArenaType_NormalFour"));
    row.boxCountImage = WeakRef(&arena.Child("BoxCountImage").Size(84, 84).Picture("Inbox/BoxCount_4"));
    row.feeImage = WeakRef(&arena.Child("FeeImage").Size(56, 56).Picture("Coin"));
    // What remains beside two 84 pictures, the 56 coin and the three gaps between four children.
    // With a width of 390 and a gap of 10 that is 136. Resizing or adding a child in this line
    // means changing this sum.
    const float feeWidth = width - 2 * 84 - 56 - 3 * Ui::Space("s");
    auto& fee = NoWrap(arena.Child("FeeText").Size(feeWidth, 80).Label("", "Amount", TextAnchor::MiddleRight));
    fee.fontSize = 32;
    fee.color = Ui::Theme().Colour("coin");
    row.feeText = WeakRef(&fee);

    // The sprites are kept in the order 4, 6, 8, so index 0 is the four-box picture; code that
    // picks by index depends on it. Without a catalogue the list is left as it was.
    if (auto* catalogue = AssetCatalogue::Current()) {
        row.boxCountSprites = {catalogue->LoadSprite("Inbox/BoxCount_4"), catalogue->LoadSprite("Inbox/BoxCount_6"),
                               catalogue->LoadSprite("Inbox/BoxCount_8")};
    }
}

void RequestNotificationItemPresenter::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Size(kRowWidth, kRequestRowHeight);
    ui.Frame("row");
    auto& row = ui.Add<RequestNotificationItemPresenter>();
    BuildFaceAndAnswers(ui, row, kRequestRowHeight);

    const float pad = Ui::Space("m");
    // The avatar's side without its cap of 200. The two agree for a pad of 25 or more; with a
    // smaller pad the text just stands a little further from the avatar. With a pad of 30, side is
    // 190, both margins are 250 and the width is 400.
    const float side = kRequestRowHeight - 2 * pad;
    const float textRight = side + 2 * pad, textLeft = kButtonsWidth + 2 * pad;
    const float width = kRowWidth - textRight - textLeft;
    Ui lines = ui.Child("Lines").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(width, side).Offset(-textRight, 0);
    lines.Column("xs", {}, TextAnchor::UpperRight);
    // The name keeps to one line of its 64 high box, while the message below may wrap.
    row.displayNameText = WeakRef(&NoWrap(lines.Child("DisplayName").Size(width, 64).Label("", "Heading")));
    auto& message = lines.Child("Message").Size(width, 128).Label("", "BodyMuted", TextAnchor::UpperRight);
    message.fontSize = 32;
    message.wrap = true;
    row.messageText = WeakRef(&message);
}

void AlertNotificationItemPresenter::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Size(kRowWidth, 140);
    ui.Frame("row");
    auto& row = ui.Add<AlertNotificationItemPresenter>();
    // Stretched with insets instead of sized, so the text area follows the row if its width or
    // height changes. There is no face and no answers here, so the text has the whole row.
    auto& label = ui.Child("Text").Stretch({30, 30, 16, 16}).Label("", "Body", TextAnchor::MiddleRight);
    label.wrap = true;
    row.text = WeakRef(&label);
}
