/*
 * Draws an engine Toggle as a track and a knob. The engine toggle holds the real state and `shown`
 * remembers what was last drawn; OnUpdate compares the two and calls Show when they differ, so
 * changes made without a notification are drawn too.
 */
#include "framework/ui/KitToggle.h"

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"

KitToggle& KitToggle::Build(Ui parent, std::string name, bool isOn, Vector2 size) {
    Ui ui = parent.Child(std::move(name)).Size(size.x, size.y);
    auto& kit = ui.Add<KitToggle>();
    auto& trackImage = ui.Picture("UI/Toggle_Off", false);
    trackImage.raycastTarget = true;
    kit.track = WeakRef(&trackImage);
    kit.offTrack = trackImage.sprite;
    if (auto* catalogue = AssetCatalogue::Current()) kit.onTrack = catalogue->LoadSprite("UI/Toggle_On");
    const float side = size.y * 0.84f;
    Ui knobUi = ui.Child("Knob").Anchor(Ui::kLeft).Size(side, side);
    knobUi.Picture("UI/Toggle_Knob");
    kit.knob = WeakRef(&knobUi.Rect());
    auto& engineToggle = ui.Add<Toggle>();
    engineToggle.targetGraphic = WeakRef<Graphic>(&trackImage);
    engineToggle.colors.pressedColor = Color(0.9f, 0.9f, 0.9f, 1);
    engineToggle.SetIsOnWithoutNotify(isOn);
    kit.toggle = WeakRef(&engineToggle);
    // Show needs the track, its two sprites and the knob, so it runs after they are all stored.
    kit.Show(isOn);
    return kit;
}

void KitToggle::Show(bool on) {
    shown = on ? 1 : 0;
    if (auto* image = track.Get()) image->sprite = on ? onTrack : offTrack;
    if (auto* rect = knob.Get()) {
        // The gap above and below the knob is reused at its side: at the default height of 88 the
        // knob is 73.92 and the gap 7.04. Anchors and pivot move to the same edge, so this gap
        // alone places it.
        const float inset = (RectTransform::RectOf(&GetGameObject()).height - rect->Size().y) / 2;
        // The on side is the left: a Persian line's end, as the switch reads "off -> on".
        rect->SetAnchors(on ? Vector2{0, 0.5f} : Vector2{1, 0.5f}, on ? Vector2{0, 0.5f} : Vector2{1, 0.5f});
        rect->SetPivot(on ? Vector2{0, 0.5f} : Vector2{1, 0.5f});
        rect->SetAnchoredPosition({on ? inset : -inset, 0});
    }
}

// `shown` starts at -1, which equals neither state, so a toggle never drawn before is drawn on its
// first update.
void KitToggle::OnUpdate() {
    if (auto* t = toggle.Get(); t && (t->IsOn() ? 1 : 0) != shown) Show(t->IsOn());
}
