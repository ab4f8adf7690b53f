// The free-gem dialog's layout: the reward's picture in a glow, the invitation or the not-yet
// line with its countdown, and the one action button whose label says watch or OK.
#include "economy/Popup_AdGem.h"
#include "engine/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "framework/ui/GameButton.h"
#include "framework/ui/Ui.h"
#include "framework/widgets/TemplateBuilders.h"

// Builds the gem mode in its eligible state. SetUI and SetupAd later only switch parts on or off
// and change texts, so every reference they use must be set here.
void Popup_AdGem::BuildTemplate(GameObject& root) {
    detail::BuildScreenRoot(root);
    auto& dialog = root.AddComponent<Popup_AdGem>();
    auto& card = detail::BuildDialogRoot(root, dialog, {920, 980});
    dialog.SetTitle(kGemTitle);

    Ui content = card.Content().Column("m", {}, TextAnchor::MiddleCenter);
    Ui picture = content.Child("Reward").Size(360, 360);
    // Negative insets let the glow reach 70 beyond each side: 500 across around a 360 picture.
    picture.Child("Glow").Stretch({-70, -70, -70, -70}).Picture("UI/Glow");
    Ui gem = picture.Child("GemImage").Stretch({40, 40, 40, 40});
    gem.Picture("Currency/Gem");
    // Takes the same place as the gem, so only one of the two may be active. The coin starts
    // hidden to match the default mode, and SetUI swaps them.
    Ui coin = picture.Child("CoinImage").Stretch({40, 40, 40, 40});
    coin.Picture("Currency/Coin");
    coin.Object().SetActive(false);
    dialog.gemImage = WeakRef(&gem.Object());
    dialog.coinImage = WeakRef(&coin.Object());

    auto& invitation = content.Child("WatchAdText").Size(780, 130).Label(kGemInvitation, "Heading", TextAnchor::MiddleCenter);
    // Kept as a Text, not as an object like the not-yet line, because SetUI rewrites its words for
    // each mode.
    dialog.textWatchAdText = WeakRef(&invitation);
    auto& cantWatch = content.Child("CantWatchAdText").Size(780, 110).Label(
        "هنوز وقتش نرسیده! تا تبلیغ بعدی کمی صبر کن.", "Body", TextAnchor::MiddleCenter);
    cantWatch.wrap = true;
    cantWatch.GetGameObject().SetActive(false);
    dialog.textCantWatchAd = WeakRef(&cantWatch.GetGameObject());

    Ui timer = content.Child("TimerBG").Size(360, 96);
    timer.Fill("navyDeep", "pill");
    // The insets leave 312 by 80 of the 360 by 96 pill; clock and text take 290 of that width,
    // leaving 22 for the gap.
    Ui timerRow = timer.Child("Row").Stretch({24, 24, 8, 8}).Row("s", {}, TextAnchor::MiddleCenter);
    timerRow.Child("Clock").Size(60, 60).Picture("UI/Icon_Clock");
    auto& timerText = timerRow.Child("TimerText").Size(230, 80).Label("", "Amount", TextAnchor::MiddleCenter);
    timerText.wrap = false;
    timer.Object().SetActive(false);
    dialog.timerBG = WeakRef(&timer.Object());
    dialog.timerText = WeakRef(&timerText);

    auto& action = GameButton::Build(card.Buttons(), "ActionButton", ButtonKind::Success, "بزن بریم!", {480, 150});
    dialog.actionButton = action.button;
    dialog.textLetsGo = WeakRef(&action.label->GetGameObject());
    // The OK label is placed under the same parent as the button's own label. SetupAd shows one
    // and hides the other, so a single button serves both states.
    Ui labels(*action.label->GetGameObject().Parent());
    auto& ok = labels.Child("TextOK").Size(408, 118).Label("باشه", "Button", TextAnchor::MiddleCenter);
    ok.wrap = false;
    // Hidden at first, since the button's own label is the one showing.
    ok.GetGameObject().SetActive(false);
    dialog.textOK = WeakRef(&ok.GetGameObject());
}
