// The lobby's layout: the arena at the top, the row of slots with the sign between the sides,
// the search's tips and elapsed time, the match-found view with the first place's reward, and at
// the bottom the chat and the start or ready button, with the short notices over them.
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/TextField.h"
#include "party/Panel_Party.h"
#include "party/PartyPlayerController.h"

namespace {

// A small notice on the toast frame, hidden until the lobby shows it.
GameObject& Notice(Ui parent, const std::string& name, const std::string& text, float y) {
    // The text is built before the object is switched off, and the object itself is returned so
    // that the caller can keep a handle to the whole notice and not just its label.
    Ui notice = parent.Child(name).Anchor(Ui::kBottom).Size(940, 150).Offset(0, y);
    notice.Frame("toast");
    notice.Child("Text").Stretch({30, 30, 10, 10}).Label(text, "Body", TextAnchor::MiddleCenter);
    notice.Object().SetActive(false);
    return notice.Object();
}

// Unwraps the built widget to its inner Button, which is what the presenter's fields refer to. The
// dereference relies on BuildIcon having set that field.
Button& IconButton(Ui parent, const std::string& name, const std::string& icon, float side) {
    auto& button = GameButton::BuildIcon(parent, name, icon, side);
    return *button.button.Get();
}

// A place in the row, as a marker beside the slots.
WeakRef<RectTransform> Marker(Ui row, const std::string& name, float x) {
    // Only the position matters, hence the 1 by 1 size and no picture. Markers are children of the
    // same row as the slots, so their offsets and the slots' are in one coordinate space.
    return WeakRef(&row.Child(name).Anchor(Ui::kCenter).Size(1, 1).Offset(x, 0).Rect());
}

// Builds one slot and wires its parts into the presenter added to it. The slot gets no offset of
// its own: its possible places are the four markers. The returned reference is what the
// controller's list keeps, weakly.
PartyItemPresenter& BuildSlot(Ui row, int index) {
    Ui slot = row.Child("Slot" + std::to_string(index)).Anchor(Ui::kCenter).Size(236, 430);
    auto& presenter = slot.Add<PartyItemPresenter>();
    // The first slot at the right (the Persian reading order): a row of four 256 apart, a row
    // of two wider apart around the sign; each flies a little past its place and settles.
    const float four = 384.0f - 256.0f * static_cast<float>(index);
    // Index 0 goes right and every other index goes left, so a row of two is meant for slots 0 and
    // 1. The four-wide places for indexes 0 to 3 are 384, 128, -128 and -384, which leaves 20
    // between slots 236 wide.
    const float two = index == 0 ? 220.0f : -220.0f;
    const std::string at = std::to_string(index);
    presenter.fourIdleLocationTransform = Marker(row, "FourIdle" + at, four);
    // Scaling the offset keeps its sign, so the overshoot is outward on either side: 384 becomes
    // about 430, and -128 about -143. In a row of two, 220 becomes 275.
    presenter.fourOutLocationTransform = Marker(row, "FourOut" + at, four * 1.12f);
    presenter.twoIdleLocationTransform = Marker(row, "TwoIdle" + at, two);
    presenter.twoOutLocationTransform = Marker(row, "TwoOut" + at, two * 1.25f);
    Ui card = slot.Child("Card").Stretch();
    card.Frame("panel");
    presenter.opponentAvatarSprite = "Cosmetics/Avatar_OpponentBoy";

    Ui avatar = slot.Child("Avatar").Anchor(Ui::kTop).Size(190, 190).Offset(0, -40);
    presenter.avatarImage = WeakRef(&avatar.Picture("Cosmetics/Avatar_Default"));
    // The frame is 26 larger than the avatar and starts 13 higher, so it shows an even rim of 13
    // around it: both centres lie 135 below the slot's top (40 + 95 and 27 + 108). Resize one and
    // its offset must change too.
    Ui frame = slot.Child("Frame").Anchor(Ui::kTop).Size(216, 216).Offset(0, -27);
    presenter.frameImage = WeakRef(&frame.Picture("Frames/Frame_01"));

    Ui star = slot.Child("Star").Anchor(Ui::kTop).Size(84, 84).Offset(-70, -200);
    presenter.starImage = WeakRef(&star.Picture("Star_1"));
    presenter.levelText = WeakRef(&star.Child("Level").Stretch().Label("", "Badge", TextAnchor::MiddleCenter));

    presenter.playerNameText = WeakRef(&slot.Child("Name").Anchor(Ui::kTop).Size(220, 60).Offset(0, -265).Label(
        "", "Caption", TextAnchor::MiddleCenter));

    Ui leader = slot.Child("LeaderMark").Anchor(Ui::kTop).Size(80, 80).Offset(0, 20);
    leader.Picture("UI/Icon_Crown");
    presenter.leaderMarkGameObject = WeakRef(&leader.Object());

    // The green, red and cost pills share one size and place, so showing two at once would stack
    // them. Each is kept as a whole object, so its fill and contents switch together.
    Ui green = slot.Child("ReadyGreen").Anchor(Ui::kBottom).Size(200, 64).Offset(0, 40);
    green.Fill("success", "pill");
    green.Child("Text").Stretch().Label("آماده", "ButtonSmall", TextAnchor::MiddleCenter);
    presenter.readyCheckGreenImageGameObject = WeakRef(&green.Object());
    Ui red = slot.Child("ReadyRed").Anchor(Ui::kBottom).Size(200, 64).Offset(0, 40);
    red.Fill("danger", "pill");
    red.Child("Text").Stretch().Label("منتظر", "ButtonSmall", TextAnchor::MiddleCenter);
    presenter.readyCheckRedImageGameObject = WeakRef(&red.Object());

    Ui cost = slot.Child("EntryCost").Anchor(Ui::kBottom).Size(200, 64).Offset(0, 40);
    cost.Fill("navyDeep", "pill");
    cost.Child("Coin").Anchor(Ui::kRight).Size(52, 52).Offset(-34, 0).Picture("Coin");
    // The wider inset on the coin's side leaves 200 - 16 - 70 = 114 for the number, which is
    // centred in that space and not across the whole pill.
    presenter.entryCostText = WeakRef(&cost.Child("Amount").Stretch({16, 70, 0, 0}).Label("", "Amount", TextAnchor::MiddleCenter));
    presenter.entryCostGameObject = WeakRef(&cost.Object());

    // The plus and lock buttons take the same spot over the avatar, so they are alternatives too.
    // The builder takes only a side length, so the place is set afterwards through a new Ui on the
    // button's object.
    presenter.plusButton = WeakRef(&IconButton(slot, "PlusButton", "UI/Icon_Plus", 150));
    Ui(presenter.plusButton->GetGameObject()).Anchor(Ui::kTop).Offset(0, -115);
    auto& invite = GameButton::Build(slot, "InviteButton", ButtonKind::Success, "دعوت", {200, 90});
    Ui(invite.GetGameObject()).Anchor(Ui::kBottom).Offset(0, 80);
    presenter.inviteButton = invite.button;
    presenter.lockedButton = WeakRef(&IconButton(slot, "LockedButton", "UI/Icon_Lock", 150));
    Ui(presenter.lockedButton->GetGameObject()).Anchor(Ui::kTop).Offset(0, -115);
    presenter.kickButton = WeakRef(&IconButton(slot, "KickButton", "UI/Icon_Close", 80));
    Ui(presenter.kickButton->GetGameObject()).Anchor(Ui::kTopRight).Offset(-10, -10);

    // The bubble sits above the slot's top edge and, at 300 against 236, reaches 32 past it on
    // each side.
    Ui bubble = slot.Child("ChatBubble").Anchor(Ui::kTop).Size(300, 120).Offset(0, 110);
    bubble.Frame("toast");
    presenter.chatMsgText = WeakRef(&bubble.Child("Text").Stretch({16, 16, 8, 8}).Label("", "Caption", TextAnchor::MiddleCenter));
    presenter.chatMsgGameObject = WeakRef(&bubble.Object());
    Ui locked = slot.Child("LockedMessage").Anchor(Ui::kTop).Size(320, 150).Offset(0, 120);
    locked.Frame("toast");
    locked.Child("Text").Stretch({16, 16, 8, 8}).Label("با بالا رفتن سطح، دوستانت را دعوت کن", "Caption", TextAnchor::MiddleCenter);
    presenter.lockedMessageGameObject = WeakRef(&locked.Object());
    return presenter;
}

}  // namespace

// Builds the screen in one pass under the given root. The Panel_Party component is added before
// any control, because each section stores weak references in it or in the row's controller as it
// goes. No click handler is attached here, only references and sprite names are filled in.
void Panel_Party::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& screen = root.AddComponent<Panel_Party>();
    Ui ui(root);
    ui.Child("Background").Stretch().Picture("UI/Background_Main", false);
    auto& back = GameButton::BuildBack(ui);
    Ui(back.GetGameObject()).Anchor(Ui::kTopLeft).Offset(96, -96);
    screen.backButton = back.button;

    Ui header = ui.Child("Header").Anchor(Ui::kTop).Size(700, 330).Offset(0, -60).Column("s", {}, TextAnchor::UpperCenter);
    header.Child("Title").Size(700, 100).Label("اتاق بازی", "Title", TextAnchor::MiddleCenter);
    screen.arenaImage = WeakRef(&header.Child("ArenaIcon").Size(220, 220).Picture("ArenaType_TeamFour"));
    // This must come before the row is built: the slots, the sign and the spinner below are all
    // registered through this controller, which is dereferenced without a check.
    screen.partyPlayerController = WeakRef(&ui.Child("PartyRow").Add<PartyPlayerController>());

    // The row: up to four slots side by side, the sign between the sides below them.
    Ui rowArea = ui.Child("PartyRowArea").Anchor(Ui::kCenter).Size(1040, 480).Offset(0, 260);
    Ui row = rowArea.Child("Slots").Stretch();
    auto& controller = *screen.partyPlayerController.Get();
    // Slots are pushed in index order, so a presenter's position in the list equals the index that
    // chose its markers.
    for (int i = 0; i < 4; ++i) controller.partyItemPresenters.push_back(WeakRef(&BuildSlot(row, i)));
    // The slots fly in from the sign below them.
    controller.startLocationTransform = WeakRef(&row.Child("SlotsStart").Anchor(Ui::kCenter).Size(1, 1).Offset(0, -290).Rect());
    // The sign's height matches the slots' starting point: the row area at 260 plus the start
    // marker's -290 gives -30. Move the row, the marker or the sign alone and the slots no longer
    // start from the sign.
    Ui sign = ui.Child("VsSign").Anchor(Ui::kCenter).Size(150, 150).Offset(0, -30);
    sign.Fill("navyRaised", "pill");
    controller.modeImage = WeakRef(&sign.Child("Mode").Stretch({30, 30, 30, 30}).Picture("UI/Icon_Plus"));
    controller.vsModeSprite = "UI/Icon_Trophy";
    controller.andModeSprite = "UI/Icon_Plus";
    controller.vsImageGameObject = WeakRef(&sign.Object());
    // The spinner has the sign's size and place, so it starts hidden to leave the sign visible.
    Ui finding = ui.Child("Finding").Anchor(Ui::kCenter).Size(150, 150).Offset(0, -30);
    finding.Picture("UI/Spinner");
    finding.Object().SetActive(false);
    controller.findingGameObject = WeakRef(&finding.Object());

    // Tips, elapsed time and the match-found view share one region. Tips span -135 to -325, the
    // time line -325 to -415, and the match-found panel -135 to -465, covering both. All three
    // start hidden.
    Ui tips = ui.Child("Tips").Anchor(Ui::kCenter).Size(940, 190).Offset(0, -230);
    tips.Frame("panel");
    screen.tipText = WeakRef(&tips.Child("Text").Stretch({40, 40, 20, 20}).Label("", "Body", TextAnchor::MiddleCenter));
    tips.Object().SetActive(false);
    screen.tipGameObject = WeakRef(&tips.Object());
    screen.tipStringList = {
        "هر جعبه‌ای که ببندی یک نوبت دیگر هم بازی می‌کنی.",
        "در بازی تیمی، امتیاز تو و هم‌تیمی‌ات با هم جمع می‌شود.",
        "خط سوم یک جعبه را به حریف نده!",
        "با دوستانت یک اتاق بساز و با هم به میدان برو.",
        "راهنما خط امن را نشانت می‌دهد.",
    };
    auto& timeText = ui.Child("TimePassed").Anchor(Ui::kCenter).Size(800, 90).Offset(0, -370).Label("", "Heading", TextAnchor::MiddleCenter);
    timeText.GetGameObject().SetActive(false);
    screen.timePassedText = WeakRef(&timeText);

    Ui found = ui.Child("MatchFound").Anchor(Ui::kCenter).Size(940, 330).Offset(0, -300);
    found.Frame("panel");
    Ui foundColumn = found.Child("Column").Stretch({20, 20, 20, 20}).Column("s", {}, TextAnchor::UpperCenter);
    foundColumn.Child("Title").Size(900, 80).Label("حریف پیدا شد!", "Heading", TextAnchor::MiddleCenter);
    Ui foundBody = foundColumn.Child("Body").Size(900, 190).Row("l", {}, TextAnchor::MiddleCenter);
    screen.matchMakerMatchedArenaImage = WeakRef(&foundBody.Child("ArenaIcon").Size(170, 170).Picture("ArenaType_TeamFour"));
    Ui reward = foundBody.Child("Reward").Size(380, 170).Column("xs", {}, TextAnchor::MiddleCenter);
    reward.Child("Caption").Size(380, 60).Label("جایزه‌ی نفر اول", "BodyMuted", TextAnchor::MiddleCenter);
    Ui amount = reward.Child("Amount").Size(380, 100).Row("s", {}, TextAnchor::MiddleCenter);
    screen.rewardImage = WeakRef(&amount.Child("Icon").Size(90, 90).Picture("Coin_03"));
    screen.rewardText = WeakRef(&amount.Child("Text").Size(160, 90).Label("", "Amount", TextAnchor::MiddleCenter));
    // The reference is to the whole column, so hiding it removes the caption along with the icon
    // and the amount.
    screen.rewardGameObject = WeakRef(&reward.Object());
    found.Object().SetActive(false);
    screen.matchMakerMatchedGameObject = WeakRef(&found.Object());

    Ui bottom = ui.Child("Bottom").Anchor(Ui::kBottom).Size(1000, 380).Offset(0, 80);
    auto self = WeakRef(&screen);
    auto& start = GameButton::Build(bottom, "StartMatchButton", ButtonKind::Primary, "شروع بازی", {640, 170});
    Ui(start.GetGameObject()).Anchor(Ui::kBottom).Offset(0, 85);
    screen.startMatchButton = start.button;
    // Ready lies exactly over the start button, so only one of them should be visible at a time.
    // Its label and two sprite names are kept as well, since its look can change, while the start
    // button's text is fixed.
    auto& ready = GameButton::Build(bottom, "ReadyButton", ButtonKind::Success, "اعلام آمادگی", {640, 170});
    Ui(ready.GetGameObject()).Anchor(Ui::kBottom).Offset(0, 85);
    screen.readyButton = ready.button;
    screen.readyButtonText = ready.label;
    screen.greenButtonSprite = "UI/Button_Success";
    screen.redButtonSprite = "UI/Button_Danger";
    // The field is shifted 80 right of the centre to make room for the chat button at the left.
    // Both are 130 high with the same vertical offset, which keeps them on one line.
    auto& field = TextField::Build(bottom, "SendMsgInputField", "پیامی برای دوستانت بنویس...", {800, 130});
    Ui(field.GetGameObject()).Anchor(Ui::kTop).Offset(80, 60);
    screen.sendMsgInputField = field.input;
    auto& chat = GameButton::BuildIcon(bottom, "SendMsgButton", "UI/Icon_Chat", 130);
    Ui(chat.GetGameObject()).Anchor(Ui::kTopLeft).Offset(80, 60);
    screen.sendMsgButton = chat.button;

    // The three notices share one place, so two shown together would overlap. Their 480 puts them
    // just above the bottom block, which ends at 80 + 380 = 460.
    screen.startMatchMessageBoxGameObject = WeakRef(&Notice(ui, "StartMatchMessageBox", "همه‌ی دوستانت هنوز آماده نیستند.", 480));
    screen.readyMessageBoxGameObject = WeakRef(&Notice(ui, "ReadyMessageBox", "مدیر اتاق منتظر آمادگی توست!", 480));
    screen.lockedMessageGameObject = WeakRef(&Notice(ui, "LockedMessage", "گفتگو با دوستان در سطح بالاتر باز می‌شود.", 480));
}
