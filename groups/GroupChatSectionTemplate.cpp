// The group tab's chat section: the header card across the top (the group's picture, its name,
// the online line with its dot, and an information mark saying the card opens the group) and the
// group chat under it.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/ui/Ui.h"
#include "groups/GroupChatInformationPresenter.h"
#include "groups/GroupChatPresenter.h"
#include "groups/GroupChatSection.h"

namespace {

// Used for the card's height and the chat's top inset: the card ends 10 + 210 = 220 below the top
// and the chat starts at 234, leaving a gap of 14.
constexpr float kHeaderHeight = 210;

}  // namespace

void GroupChatInformationPresenter::Build(GameObject& root) {
    Ui ui(root);
    auto& face = ui.Frame("panel");
    // The background takes the taps, which makes the whole card the button's surface.
    face.raycastTarget = true;
    auto& header = ui.Add<GroupChatInformationPresenter>();
    auto& button = ui.Add<Button>();
    button.targetGraphic = WeakRef<Graphic>(&face);
    header.headerButton = WeakRef(&button);

    // Offsets run from the right edge: the picture covers 28 to 188, and the text column starts at
    // 212, 24 further on.
    Ui avatar = ui.Child("GroupAvatar").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(160, 160).Offset(-28, 0);
    header.groupAvatarImage = WeakRef(&avatar.Picture("Group_Avatar_Apple"));
    Ui info = ui.Child("Info").Anchor(Ui::kRight).Pivot({1, 0.5f}).Size(620, 170).Offset(-212, 0);
    info.Column("xs", {}, TextAnchor::MiddleRight);
    auto& name = info.Child("NameText").Size(620, 80).Label("", "Heading");
    name.wrap = false;
    header.nameText = WeakRef(&name);
    // The icon's 40 and the text's 560 leave 20 of the row's 620 for spacing.
    Ui online = info.Child("Online").Size(620, 60);
    online.Row("xs", {}, TextAnchor::MiddleRight);
    header.onlineIcon = WeakRef(&online.Child("OnlineIcon").Size(40, 40).Picture("Offline_UI_Icon"));
    auto& line = online.Child("OnlineText").Size(560, 60).Label("", "BodyMuted");
    line.wrap = false;
    header.onlineText = WeakRef(&line);

    // On the left side the mark covers 36 to 120 and the score text starts at 140.
    Ui mark = ui.Child("InfoMark").Anchor(Ui::kLeft).Pivot({0, 0.5f}).Size(84, 84).Offset(36, 0);
    mark.Picture("UI/Icon_Info");
    auto& score = ui.Child("ScoreText").Anchor(Ui::kLeft).Pivot({0, 0.5f}).Size(200, 60).Offset(140, 0)
                      .Label("", "Amount", TextAnchor::MiddleLeft);
    score.wrap = false;
    header.scoreText = WeakRef(&score);
}

void GroupChatSection::BuildTemplate(GameObject& root) {
    Ui ui = Ui(root).Stretch();
    auto& section = ui.Add<GroupChatSection>();
    Ui header = ui.Child("GroupChatInformation").Anchors({0, 1}, {1, 1}).Pivot({0.5f, 1}).Size(-60, kHeaderHeight).Offset(0, -10);
    GroupChatInformationPresenter::Build(header.Object());
    // Build has just added the presenter to this object, so the lookup must come after it.
    section.groupChatInformationPresenter = WeakRef(header.Object().GetComponent<GroupChatInformationPresenter>());
    // The chat fills its own holder, under the header.
    Ui holder = ui.Child("GroupChatArea").Stretch({0, 0, kHeaderHeight + 24, 0});
    // The chat's BuildTemplate stretches its own root with no insets; given the holder itself, it
    // would lose the space kept for the header.
    GameObject& chat = holder.Child("GroupChat").Object();
    GroupChatPresenter::BuildTemplate(chat);
    section.groupChatPresenter = WeakRef(chat.GetComponent<GroupChatPresenter>());
}
