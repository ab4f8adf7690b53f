#pragma once
// The kit's on/off switch: a pill track (green when on) with a knob that slides to the on side.
// Taps flip the engine toggle underneath; `toggle->onValueChanged` reports them.
#include <memory>

#include "engine/Component.h"
#include "engine/WeakRef.h"
#include "engine/ui/Toggle.h"
#include "engine/world/Sprite.h"
#include "framework/ui/Ui.h"

class KitToggle : public Component {
public:
    // Editor-set.
    WeakRef<Toggle> toggle;
    WeakRef<Image> track;
    WeakRef<RectTransform> knob;
    std::shared_ptr<const Sprite> onTrack;
    std::shared_ptr<const Sprite> offTrack;

    static KitToggle& Build(Ui parent, std::string name, bool isOn, Vector2 size = {168, 88});

protected:
    void OnUpdate() override;

private:
    void Show(bool on);
    int shown = -1;
};
