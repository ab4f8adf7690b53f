/*
 * Builds the kit's buttons and keeps their look in step with the engine button underneath. Each
 * builder makes the face, Attach puts the engine Button and this component on the same object, and
 * the builder then fills in weak references to the parts it made. The setters skip parts that are
 * absent, so one class serves both labelled and icon buttons. OnUpdate polls the engine button, so
 * a state change needs no call here to be drawn.
 */
#include "framework/ui/GameButton.h"

#include <algorithm>

#include "engine/GameObject.h"
#include "engine/MainLoop.h"
#include "engine/assets/AssetCatalogue.h"
#include "framework/ui/KitFormat.h"

namespace {

// Icon, Close and Back have no wide frame of their own and take the secondary one.
const char* FrameOf(ButtonKind kind) {
    switch (kind) {
        case ButtonKind::Primary: return "primary";
        case ButtonKind::Secondary: return "secondary";
        case ButtonKind::Danger: return "danger";
        case ButtonKind::Success: return "success";
        default: return "secondary";
    }
}

}  // namespace

// `faceImage` must already carry its normal sprite: it is copied into `normalFace` here, and
// OnUpdate needs it to restore the face after a disabled spell.
GameButton& GameButton::Attach(Ui ui, Image& faceImage) {
    faceImage.raycastTarget = true;
    auto& engineButton = ui.Add<Button>();
    engineButton.targetGraphic = WeakRef<Graphic>(&faceImage);
    // The face shows the states itself: a press shrinks it, disabled swaps the picture.
    engineButton.colors.pressedColor = Color(0.92f, 0.92f, 0.92f, 1);
    engineButton.colors.highlightedColor = Color::White();
    engineButton.colors.selectedColor = Color::White();
    engineButton.colors.disabledColor = Color::White();
    auto& kit = ui.Add<GameButton>();
    kit.button = WeakRef(&engineButton);
    kit.face = WeakRef(&faceImage);
    kit.normalFace = faceImage.sprite;
    return kit;
}

GameButton& GameButton::Build(Ui parent, std::string name, ButtonKind kind, std::string text, Vector2 size) {
    Ui ui = parent.Child(std::move(name)).Size(size.x, size.y);
    auto& kit = Attach(ui, ui.Frame(FrameOf(kind)));
    // Without a catalogue `disabledFace` stays null, and OnUpdate then only fades the contents.
    // Icon buttons, which get no disabled face from their builder, behave the same way.
    if (auto* catalogue = AssetCatalogue::Current()) kit.disabledFace = catalogue->LoadSprite(Ui::Theme().Frame("disabled"));
    // The label sits a little above the middle: the face's lower lip is its shadow.
    Ui content = ui.Child("Content").Stretch({36, 36, 10, 22}).Row("s", {}, TextAnchor::MiddleCenter);
    // The 72 and 32 are the content's paddings added up (36 + 36 and 10 + 22), so a 440 by 150
    // button leaves the label 368 by 118.
    Ui labelUi = content.Child("Label").Size(size.x - 72, size.y - 32);
    kit.label = WeakRef(&labelUi.Label(std::move(text), kind == ButtonKind::Primary ? "ButtonDark" : "Button",
                                       TextAnchor::MiddleCenter));
    kit.label->wrap = false;
    // The price starts with no width and is switched off below; SetPrice gives it its real width
    // before showing it.
    Ui price = content.Child("Price").Size(0, size.y - 32);
    price.Row("xs", {}, TextAnchor::MiddleCenter);
    Ui priceIcon = price.Child("Icon").Size(64, 64);
    kit.priceIcon = WeakRef(&priceIcon.Picture("Currency/Coin"));
    Ui priceText = price.Child("Amount").Size(160, size.y - 32);
    kit.priceText = WeakRef(&priceText.Label("", "Button", TextAnchor::MiddleCenter));
    kit.priceText->persianDigits = true;
    kit.priceText->wrap = false;
    kit.priceSlot = WeakRef(&price.Object());
    price.Object().SetActive(false);
    return kit;
}

GameButton& GameButton::BuildIcon(Ui parent, std::string name, const std::string& iconKey, float side) {
    Ui ui = parent.Child(std::move(name)).Size(side, side);
    auto& kit = Attach(ui, ui.Picture("UI/Button_Icon"));
    Ui iconUi = ui.Child("Icon").Size(side * 0.5f, side * 0.5f).Offset(0, side * 0.03f);
    kit.icon = WeakRef(&iconUi.Picture(iconKey));
    return kit;
}

GameButton& GameButton::BuildClose(Ui parent, std::string name) {
    auto& close = BuildIcon(parent, std::move(name), "UI/Icon_Close", 108);
    close.answersBackKey = true;
    return close;
}

GameButton& GameButton::BuildBack(Ui parent, std::string name) {
    auto& back = BuildIcon(parent, std::move(name), "UI/Icon_Back");
    back.answersBackKey = true;
    return back;
}

void GameButton::SetLabel(std::string text) {
    if (auto* t = label.Get()) t->text = std::move(text);
}

// Call it after SetLabel when both change, because the label's width is measured here and SetLabel
// does not measure again. On a button without a price slot it does nothing.
void GameButton::SetPrice(const std::string& currencyKey, long long amount) {
    auto* slot = priceSlot.Get();
    if (!slot) return;
    if (auto* image = priceIcon.Get()) {
        if (auto* catalogue = AssetCatalogue::Current()) image->sprite = catalogue->LoadSprite(currencyKey);
    }
    // Label and price share the face as one centred line, each as wide as its text.
    auto* amountText = priceText.Get();
    // The text has to be set before PreferredSize is asked for below, or the slot would get the
    // width of the previous amount.
    if (amountText) amountText->text = KitFormat::Grouped(amount);
    const float height = Ui(*slot).Rect().Size().y;
    const float amountWidth = amountText ? amountText->PreferredSize(0) + 4 : 0;
    if (amountText) Ui(amountText->GetGameObject()).Size(amountWidth, height);
    const float iconWidth = priceIcon ? Ui(priceIcon->GetGameObject()).Rect().Size().x : 0;
    Ui(*slot).Size(iconWidth + Ui::Space("xs") + amountWidth, height);
    // The label gives up its full-width box here; otherwise it would fill the row and push the
    // price aside.
    if (auto* t = label.Get()) Ui(t->GetGameObject()).Size(t->PreferredSize(0) + 4, Ui(t->GetGameObject()).Rect().Size().y);
    slot->SetActive(true);
}

void GameButton::HidePrice() {
    if (auto* slot = priceSlot.Get()) slot->SetActive(false);
}

void GameButton::SetInteractable(bool interactable) {
    if (auto* b = button.Get()) b->SetInteractable(interactable);
}

// Also false when the engine button is gone.
bool GameButton::Interactable() const {
    const auto* b = button.Get();
    return b && b->Interactable();
}

void GameButton::OnUpdate() {
    auto* b = button.Get();
    if (!b) return;
    const bool disabled = !b->IsInteractable();
    // Sprites and tints are touched only when the state flips. `shownDisabled` starts false, which
    // matches a newly built button, so one disabled right after building changes on its first
    // update.
    if (disabled != shownDisabled) {
        shownDisabled = disabled;
        // Both faces must exist, so that a swap can be undone later.
        if (auto* image = face.Get(); image && disabledFace && normalFace) image->sprite = disabled ? disabledFace : normalFace;
        const float alpha = disabled ? 0.6f : 1.0f;
        if (auto* t = label.Get()) t->tint = Color::White().WithAlpha(alpha);
        if (auto* i = icon.Get()) i->tint = Color::White().WithAlpha(alpha);
        if (auto* t = priceText.Get()) t->tint = Color::White().WithAlpha(alpha);
    }
    // A press eases the button down to its pressed size and back.
    const float target = !disabled && b->CurrentState() == Selectable::State::Pressed ? kPressedScale : 1.0f;
    auto& object = GetGameObject();
    const float current = object.LocalScale().x;
    // Exact comparison works because the min and max below end on the target itself, not near it.
    if (current == target) return;
    auto* loop = MainLoop::Current();
    // Unscaled time keeps the press moving whatever the time scale. At 1.2 per second a frame of
    // 1/60 s moves 0.02, so the way from 1 to 0.94 takes three frames; with no main loop the step
    // of 1 gets there at once.
    const float step = loop ? static_cast<float>(loop->UnscaledDeltaTime()) * 1.2f : 1.0f;
    const float next = current < target ? std::min(target, current + step) : std::max(target, current - step);
    object.SetLocalScale({next, next, 1});
}
