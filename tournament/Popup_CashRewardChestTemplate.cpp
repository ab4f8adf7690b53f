// The chest dialog's layout: the row of the tournament's chests (read from the right, each with
// its glow, lock and tick), the current chest large with the key progress under it or, once its
// keys are all there, the open button; the prize that flies off an opened chest; the countdown
// to the new quests at the foot.
#include <string>

#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/widgets/TemplateBuilders.h"
#include "tournament/CashRewardChestPresenter.h"
#include "tournament/Popup_CashRewardChest.h"

namespace {

// The strip is 900 wide with 10 of padding on each side, leaving 880. Five slots of 168 with four
// gaps of 6 take 864 of that; a sixth would bring the row to 1038, so a longer row needs a smaller
// slot or a wider strip.
constexpr float kSlot = 168;
constexpr float kBigChest = 320;

// Sets the size after Label has applied the style, so `size` wins over the style's own. Wrapping
// is off, so the text must fit its box on one line. The reference returned lets a caller keep a
// weak handle to the label or go on styling it.
Text& Caption(Ui ui, std::string text, std::string_view style, float size, TextAnchor align = TextAnchor::MiddleCenter) {
    Text& label = ui.Label(std::move(text), style, align);
    label.fontSize = size;
    label.wrap = false;
    return label;
}

// Each pass adds one entry to each of the dialog's four row lists, so index i stands for the same
// chest in the glows, presenters, locks and ticks. Leaving out a push, even for a chest that needs
// no lock, would shift every later entry of that list.
void BuildRow(Ui content, Popup_CashRewardChest& dialog) {
    Ui strip = content.Child("ChestRow").Size(900, 230);
    strip.Fill("navyDeep", "card").color.a = 0.55f;
    Ui row = strip.Child("Chests").Stretch({10, 10, 10, 10}).Row(6, {}, TextAnchor::MiddleCenter);
    for (int i = 0; i < CashRewardChestPresenter::kChestPictures; ++i) {
        Ui slot = row.Child("Chest" + std::to_string(i)).Size(kSlot, 210);
        // The glow is 208 units wide in a slot of 168, so it spills 20 past each side and shows
        // around the chest of 150. It is added ahead of the chest, and both use the offset of 14
        // to stay centred on each other.
        Ui effect = slot.Child("Effect").Anchor(Ui::kCenter).Size(kSlot + 40, kSlot + 40).Offset(0, 14);
        effect.Picture("UI/Glow");
        dialog.chestNumberParticles.push_back(WeakRef(&effect.Object()));
        auto& chest = CashRewardChestPresenter::Build(slot, "Presenter", 150);
        Ui(chest.GetGameObject()).Anchor(Ui::kCenter).Offset(0, 14);
        dialog.availableChests.push_back(WeakRef(&chest));
        Ui lock = slot.Child("Lock").Anchor(Ui::kTopLeft).Size(54, 54).Offset(14, -8);
        lock.Picture("UI/Icon_Lock");
        dialog.chestLocks.push_back(WeakRef(&lock.Object()));
        Ui tick = slot.Child("Check").Anchor(Ui::kCenter).Size(110, 110);
        tick.Picture("UI/Icon_Check");
        // Only the tick starts switched off; the glow and the lock stay active as built. The bare
        // template therefore says nothing about which chests are open until the row is drawn for a
        // player's state.
        tick.Object().SetActive(false);
        dialog.chestCheckmark.push_back(WeakRef(&tick.Object()));
    }
}

// This section starts active and its counterpart for a full chest starts inactive. The count below
// is built empty because the number of keys is known only at run time.
void BuildProgress(Ui content, Popup_CashRewardChest& dialog) {
    Ui section = content.Child("ProgressChestSection").Size(900, 700);
    auto& chest = CashRewardChestPresenter::Build(section, "ProgressChest", kBigChest);
    Ui(chest.GetGameObject()).Anchor(Ui::kTop).Offset(0, -10);
    dialog.progressChest = WeakRef(&chest);
    Caption(section.Child("Title").Anchor(Ui::kBottom).Size(860, 70).Offset(0, 170), "کلید جمع کن تا صندوقچه باز شود",
            "Heading", 40);
    Ui bar = section.Child("Bar").Anchor(Ui::kBottom).Size(640, 52).Offset(30, 100);
    auto& slider = CashRewardChestPresenter::BuildKeyBar(bar);
    dialog.progressSlider = WeakRef(&slider);
    bar.Child("Key").Anchor(Ui::kRight).Size(84, 84).Offset(56, 0).Picture("CashReward/Key");
    dialog.progressText = WeakRef(&Caption(section.Child("Count").Anchor(Ui::kBottom).Size(300, 70).Offset(0, 20), "", "Amount", 44));
    dialog.progressChestSection = WeakRef(&section.Object());
}

void BuildCompleted(Ui content, Popup_CashRewardChest& dialog) {
    Ui section = content.Child("CompletedChestSection").Size(900, 700);
    auto& chest = CashRewardChestPresenter::Build(section, "CompletedChest", kBigChest);
    // Same section size, chest size, anchor and offset as in BuildProgress, so the big chest stays
    // in place when one section is swapped for the other. Change the two together.
    Ui(chest.GetGameObject()).Anchor(Ui::kTop).Offset(0, -10);
    dialog.completedChest = WeakRef(&chest);
    Caption(section.Child("Title").Anchor(Ui::kBottom).Size(860, 70).Offset(0, 170), "صندوقچه آماده‌ی باز شدن است!",
            "Heading", 42);
    auto& open = GameButton::Build(section, "ClaimButton", ButtonKind::Success, "باز کن", {420, 140});
    Ui(open.GetGameObject()).Anchor(Ui::kBottom).Offset(0, 30);
    dialog.claimButton = open.button;
    // The two sections share one column, so one of them has to be off. With one, the row, section,
    // timer, gaps and padding come to 230 + 700 + 84 + 48 + 10 = 1072 of the card's 1320; with
    // both they would need 1796.
    section.Object().SetActive(false);
    dialog.completedChestSection = WeakRef(&section.Object());

    // The prize that flies off the opened chest, over the section.
    Ui prize = section.Child("CompletedChestCRC").Anchor(Ui::kTop).Size(200, 200).Offset(0, -110).IgnoreLayout();
    // The prize is a child of the completed section, so it can be seen only while that section is
    // active; the section must stay on until the flight is over. The count hangs under the prize
    // in turn and travels with it.
    dialog.completedChestCRC = WeakRef(&prize.Picture("CRC"));
    Text& count = Caption(prize.Child("Count").Anchor(Ui::kBottom).Size(260, 80).Offset(0, -50), "", "Amount", 52);
    count.effect.kind = TextEffect::Kind::Outline;
    count.effect.size = 3;
    count.effect.color = Ui::Theme().Colour("navyDeep");
    dialog.completedChestCRCCount = WeakRef(&count);
    prize.Object().SetActive(false);
}

// The fixed words and the remaining time are separate labels, so a tick rewrites only the time.
void BuildTimer(Ui content, Popup_CashRewardChest& dialog) {
    Ui pill = content.Child("Timer").Size(760, 84);
    pill.Fill("navyDeep", "pill").color.a = 0.8f;
    pill.Child("Clock").Anchor(Ui::kRight).Size(60, 60).Offset(-36, 0).Picture("UI/Icon_Clock");
    Caption(pill.Child("Title").Anchor(Ui::kRight).Size(330, 70).Offset(-110, 0), "ماموریت‌های تازه تا", "Body", 36,
            TextAnchor::MiddleRight);
    dialog.timerText = WeakRef(&Caption(pill.Child("TimerText").Anchor(Ui::kLeft).Size(320, 70).Offset(40, 0), "", "Amount", 42));
}

}  // namespace

void Popup_CashRewardChest::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_CashRewardChest>();
    auto& card = detail::BuildDialogRoot(root, dialog, {980, 1320});
    dialog.SetTitle("صندوقچه‌های تورنمنت");
    Ui content = card.Content().Column(24, {0, 0, 10, 0}, TextAnchor::UpperCenter);
    // The order of these calls is the order down the column. They come after AddComponent because
    // each one stores its handles in the dialog's fields.
    BuildRow(content, dialog);
    BuildProgress(content, dialog);
    BuildCompleted(content, dialog);
    BuildTimer(content, dialog);
}
