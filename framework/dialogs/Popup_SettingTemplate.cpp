/*
 * Builds the settings dialog in code and fills the fields that Setup and ShowAudioIcons work on
 * later. The card holds the two audio switches, a grid of four buttons and a foot with both the
 * leave button and the other games. Both foot variants are built here, and Setup decides which one
 * is seen. Each tap goes through OnTap to a method of the dialog, and debug builds check the
 * fields after creation.
 */
#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/LayoutGroup.h"
#include "framework/dialogs/Popup_Setting.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"

namespace {

// Gives null when there is no current catalogue; the field then stays empty and the building goes
// on.
std::shared_ptr<const Sprite> Load(const std::string& key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

// Ties a button to a member function of the dialog, passed as a member pointer. The listener holds
// the dialog weakly, so a tap that comes after the dialog is gone does nothing.
template <typename F>
void OnTap(GameButton& button, Popup_Setting& dialog, F action) {
    button.button->onClick.AddPersistentListener([self = WeakRef(&dialog), action] {
        if (auto* d = self.Get()) (d->*action)();
    });
}

// A switch of the audio row: the round button with its picture and a caption under it.
GameButton& AudioSwitch(Ui row, const char* name, const char* iconKey, const char* caption) {
    // The button of 116 and the caption of 44 take 160 of the cell's 170, which leaves 10 for the
    // gap between them.
    Ui cell = row.Child(std::string(name) + "Cell").Size(220, 170);
    cell.Column("s", {}, TextAnchor::UpperCenter);
    auto& button = GameButton::BuildIcon(cell, name, iconKey, 116);
    cell.Child("Caption").Size(220, 44).Label(caption, "Caption", TextAnchor::MiddleCenter);
    return button;
}

}  // namespace

void Popup_Setting::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_Setting>();
    // 838 is also the height Setup gives the card for the main screen; a match shrinks it to 775.
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 838});
    if (auto* title = card.title.Get()) title->text = "تنظیمات";
    // Setup resizes and moves this rectangle, so it has to be the card's own and not that of the
    // content.
    dialog.settingBackground = WeakRef(&card.Card().Rect());

    Ui content = card.Content();
    content.Column("m", {0, 0, 37, 0}, TextAnchor::UpperCenter);
    // Looked up after the Column call that lays out this object; Setup writes the padding of the
    // same group, again with 37.
    dialog.verticalLayoutGroup = WeakRef(content.Object().GetComponent<VerticalLayoutGroup>());

    // The column fits the shorter in-game card (775) as well as the main screen's (838).
    Ui audio = content.Child("Audio").Size(760, 170);
    audio.Row("xl", {}, TextAnchor::MiddleCenter);
    auto& music = AudioSwitch(audio, "MusicButton", "UI/Icon_Music", "موسیقی");
    auto& sfx = AudioSwitch(audio, "SFXButton", "UI/Icon_SoundOn", "صدا");
    // These are the pictures inside the buttons; ShowAudioIcons swaps their sprites and fades the
    // music one.
    dialog.musicIcon = music.icon;
    dialog.sfxIcon = sfx.icon;
    dialog.musicOnIcon = Load("UI/Icon_Music");
    dialog.musicOffIcon = Load("UI/Icon_Music");  // shown faded while the music is off
    // The effects have a separate off picture, so their icon is swapped without a fade.
    dialog.sfxOnIcon = Load("UI/Icon_SoundOn");
    dialog.sfxOffIcon = Load("UI/Icon_SoundOff");
    OnTap(music, dialog, &Popup_Setting::MusicButton);
    OnTap(sfx, dialog, &Popup_Setting::SFXButton);

    Ui grid = content.Child("Buttons").Size(760, 216);
    // Two columns of 370 with a gap of 20 fill the width of 760, and two rows of 100 with a gap of
    // 16 fill the height of 216. A fifth button would need a third row and a taller grid.
    grid.Grid({370, 100}, {20, 16}, 2);
    const Vector2 size{370, 100};
    OnTap(GameButton::Build(grid, "SupportButton", ButtonKind::Secondary, "پشتیبانی", size), dialog,
          &Popup_Setting::SupportButton);
    OnTap(GameButton::Build(grid, "TOSButton", ButtonKind::Secondary, "قوانین", size), dialog,
          &Popup_Setting::TOSButton);
    OnTap(GameButton::Build(grid, "EnterReferralCodeButton", ButtonKind::Secondary, "کد معرف", size), dialog,
          &Popup_Setting::EnterReferralCodeButton);
    OnTap(GameButton::Build(grid, "EnterGiftCodeButton", ButtonKind::Secondary, "کد هدیه", size), dialog,
          &Popup_Setting::EnterGiftCodeButton);

    Ui foot = card.Buttons();
    auto& leave = GameButton::Build(foot, "LeaveMatchButton", ButtonKind::Danger, "خروج از بازی", {520, 130});
    OnTap(leave, dialog, &Popup_Setting::LeaveMatchButton);
    // Setup switches the whole button object on or off, not just its tap.
    dialog.leaveMatchGameObject = WeakRef(&leave.GetGameObject());
    Ui games = foot.Child("OtherGames").Size(760, 130);
    // The two buttons of 360 take 720 of the 760, which leaves 40 for the gap.
    games.Row("m", {}, TextAnchor::MiddleCenter);
    OnTap(GameButton::Build(games, "PirnLink", ButtonKind::Primary, "بازی پیرن", {360, 130}), dialog,
          &Popup_Setting::OpenPirnLink);
    OnTap(GameButton::Build(games, "VelnaLink", ButtonKind::Primary, "بازی ولنا", {360, 130}), dialog,
          &Popup_Setting::OpenVelnaLink);
    // The row is the parent of both links, so one switch in Setup hides or shows them together.
    dialog.otherGamesGameObject = WeakRef(&games.Object());
}

void Popup_Setting::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    // Compiled only without NDEBUG. A field added to the template and used by Setup belongs in
    // this list too, because Setup skips an unset reference silently.
    CheckEditorFields(kTemplateKey, {{"musicIcon", musicIcon.Get() != nullptr},
                                     {"sfxIcon", sfxIcon.Get() != nullptr},
                                     {"musicOnIcon", musicOnIcon != nullptr},
                                     {"musicOffIcon", musicOffIcon != nullptr},
                                     {"sfxOnIcon", sfxOnIcon != nullptr},
                                     {"sfxOffIcon", sfxOffIcon != nullptr},
                                     {"settingBackground", settingBackground.Get() != nullptr},
                                     {"leaveMatchGameObject", leaveMatchGameObject.Get() != nullptr},
                                     {"otherGamesGameObject", otherGamesGameObject.Get() != nullptr},
                                     {"verticalLayoutGroup", verticalLayoutGroup.Get() != nullptr}});
#endif
}
