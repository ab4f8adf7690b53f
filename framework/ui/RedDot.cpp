#include "framework/ui/RedDot.h"

#include <string>

#include "engine/GameObject.h"

RedDot& RedDot::Build(Ui parent, float side) {
    // On the upper left corner: the far end of a right-to-left line, clear of the label's start.
    Ui ui = parent.Child("RedDot").Anchor(Ui::kTopLeft).Size(side, side).Offset(-side * 0.2f, side * 0.2f);
    ui.IgnoreLayout();
    ui.Picture("UI/RedDot");
    auto& dot = ui.Add<RedDot>();
    Ui label = ui.Child("Count").Stretch().Offset(0, side * 0.03f);
    dot.count = WeakRef(&label.Label("", "Counter", TextAnchor::MiddleCenter));
    dot.count->persianDigits = true;
    dot.count->rightToLeft = false;  // "9+" keeps its order
    dot.count->wrap = false;
    ui.Object().SetActive(false);
    return dot;
}

void RedDot::SetCount(int value) {
    shown = value;
    GetGameObject().SetActive(value != 0);
    if (auto* t = count.Get()) t->text = value <= 0 ? "" : value > kMaxShown ? std::to_string(kMaxShown) + "+" : std::to_string(value);
}
