/*
 * Shows a value as a fill whose width comes from its anchors, so it follows the bar's size without
 * being recomputed. Build leaves the bar empty and unlabelled until SetValue is called.
 */
#include "framework/ui/ProgressBar.h"

#include <algorithm>
#include <string>

#include "engine/GameObject.h"

ProgressBar& ProgressBar::Build(Ui parent, std::string name, Vector2 size) {
    Ui ui = parent.Child(std::move(name)).Size(size.x, size.y);
    ui.Frame("progressTrack");
    auto& bar = ui.Add<ProgressBar>();
    const float inset = std::max(4.0f, size.y * 0.1f);
    Ui area = ui.Child("FillArea").Stretch({inset, inset, inset, inset});
    // Both anchors start on the right edge, giving a fill of no width.
    Ui fillUi = area.Child("Fill").Anchors({1, 0}, {1, 1}).Pivot({1, 0.5f}).Size(0, 0);
    fillUi.Frame("progressFill");
    bar.fill = WeakRef(&fillUi.Rect());
    Ui labelUi = ui.Child("Value").Stretch().Offset(0, size.y * 0.03f);
    bar.label = WeakRef(&labelUi.Label("", "Badge", TextAnchor::MiddleCenter));
    bar.label->fontSize = std::min(size.y * 0.62f, 40.0f);
    bar.label->persianDigits = true;
    bar.label->rightToLeft = false;  // "60/150" reads left to right
    bar.label->wrap = false;
    return bar;
}

void ProgressBar::SetValue(long long current, long long maximum) {
    // A maximum of zero or less counts as empty, which also avoids dividing by zero.
    fraction = maximum > 0 ? std::clamp(static_cast<float>(current) / static_cast<float>(maximum), 0.0f, 1.0f) : 0;
    if (auto* rect = fill.Get()) {
        // For 60 of 150 the fraction is 0.4, so the left anchor goes to 0.6 and the fill covers
        // the right 40 percent. The zero size and position below keep it exactly on its anchors.
        rect->SetAnchors({1 - fraction, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        rect->SetAnchoredPosition({0, 0});
        rect->GetGameObject().SetActive(fraction > 0);
    }
    if (auto* t = label.Get()) t->text = std::to_string(current) + "/" + std::to_string(maximum);
}
