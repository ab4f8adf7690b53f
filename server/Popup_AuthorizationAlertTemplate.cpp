/*
 * Builds the object tree of the authorization dialog in code and hands the dialog weak references
 * to the parts it changes later. The two banners share one box and the three messages another, so
 * Setup changes form by switching objects on and off without moving anything. The button gets no
 * action here, as Setup attaches it. In debug builds OnCreated checks that the references were
 * filled.
 */
#include "engine/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/widgets/TemplateBuilders.h"
#include "framework/ui/EditorFields.h"
#include "framework/ui/GameButton.h"
#include "server/Popup_AuthorizationAlert.h"

namespace {

// The icon is centred on the disc: 120 units inside 200 leave 40 on each side.
GameObject& Banner(Ui parent, std::string name, std::string_view colour, const std::string& icon) {
    Ui banner = parent.Child(std::move(name)).Stretch();
    banner.Child("Disc").Anchor(Ui::kCenter).Size(200, 200).Fill(colour, "pill");
    banner.Child("Icon").Anchor(Ui::kCenter).Size(120, 120).Picture(icon);
    return banner.Object();
}

GameObject& Message(Ui parent, std::string name, std::string text) {
    Ui message = parent.Child(std::move(name)).Stretch();
    // The messages are whole sentences, too long for one line of their box, so they must wrap.
    message.Label(std::move(text), "Body", TextAnchor::MiddleCenter).wrap = true;
    return message.Object();
}

}  // namespace

void Popup_AuthorizationAlert::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    // The component has to exist before the card is built, since BuildDialogRoot takes it as an
    // argument.
    auto& dialog = root.AddComponent<Popup_AuthorizationAlert>();
    auto& card = detail::BuildDialogRoot(root, dialog, {940, 1060}, false);
    dialog.SetTitle("پیام مدیر بازی");

    Ui content = card.Content().Column("m", {}, TextAnchor::UpperCenter);
    Ui banners = content.Child("Banners").Size(220, 220);
    dialog.banBanner = WeakRef(&Banner(banners, "BanBanner", "danger", "UI/Icon_Lock"));
    dialog.warningBanner = WeakRef(&Banner(banners, "WarningBanner", "seatYellow", "UI/Icon_Warning"));

    // The text is a placeholder; Setup writes the greeting again with the player's name after it.
    dialog.messageTitle =
        WeakRef(&content.Child("MessageTitle").Size(800, 80).Label("کاربر عزیز", "Heading", TextAnchor::MiddleCenter));
    Ui messages = content.Child("Messages").Size(800, 230);
    dialog.banMessage = WeakRef(&Message(
        messages, "BanMessage",
        "حساب شما به دلیل زیر پا گذاشتن قوانین بازی برای مدتی مسدود شده است. پس از پایان زمان زیر دوباره می‌توانید بازی کنید."));
    auto& finished = Message(messages, "BanFinishedMessage", "زمان مسدودی حساب شما تمام شد. دوباره وارد بازی می‌شوید…");
    finished.SetActive(false);  // neither form starts with it
    dialog.banFinishedMessage = WeakRef(&finished);
    dialog.warningMessage = WeakRef(&Message(
        messages, "WarningMessage",
        "رفتار حساب شما با قوانین بازی سازگار نبوده است. لطفاً قوانین را رعایت کنید؛ تکرار آن به مسدود شدن حساب می‌انجامد."));

    // This object must stay the direct parent of TimerText: the warning form hides the whole timer
    // through the text's parent.
    Ui timer = content.Child("Timer").Size(520, 110);
    timer.Fill("navyRaised", "pill");
    auto& timerText = timer.Child("TimerText").Stretch().Label("00:00:00:00", "Amount", TextAnchor::MiddleCenter);
    // FormatRemaining writes plain ASCII digits, so the change to Persian ones is left to the text
    // itself.
    timerText.persianDigits = true;
    dialog.timerText = WeakRef(&timerText);

    // The label given here suits the warning; the ban form replaces it.
    auto& action = GameButton::Build(card.Buttons(), "Button", ButtonKind::Primary, "متوجه شدم");
    dialog.button = action.button;
    dialog.buttonText = action.label;
}

void Popup_AuthorizationAlert::OnCreated() {
    Popup::OnCreated();
#ifndef NDEBUG
    // A newly added editor-set field needs its own entry here, or a template that forgets it goes
    // unnoticed.
    CheckEditorFields(kTemplateKey, {{"messageTitle", messageTitle.Get() != nullptr},
                                     {"timerText", timerText.Get() != nullptr},
                                     {"banMessage", banMessage.Get() != nullptr},
                                     {"banFinishedMessage", banFinishedMessage.Get() != nullptr},
                                     {"warningMessage", warningMessage.Get() != nullptr},
                                     {"warningBanner", warningBanner.Get() != nullptr},
                                     {"banBanner", banBanner.Get() != nullptr},
                                     {"button", button.Get() != nullptr},
                                     {"buttonText", buttonText.Get() != nullptr}});
#endif
}
