// The chest's layout: a glow and a shine of sparkles behind the chest's picture, and its prize
// card under it.
#include <string>

#include "engine/GameObject.h"
#include "engine/assets/AssetCatalogue.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/world/ParticleSystem.h"
#include "tournament/CashRewardChestPresenter.h"

namespace {

// Gives null without a catalogue, so a list filled from it keeps its length and its positions.
std::shared_ptr<const Sprite> SpriteOf(const std::string& key) {
    auto* catalogue = AssetCatalogue::Current();
    return catalogue ? catalogue->LoadSprite(key) : nullptr;
}

// The sizes and the radius are written for a chest of 250 units and scale with it: at size 500 the
// sparkles start between 32 and 60 units and the radius is 220. Speed, rate and lifetime do not
// scale.
ParticleSystem& BuildShine(Ui parent, float size) {
    Ui holder = parent.Child("Shine").Anchor(Ui::kCenter).Size(10, 10);
    auto& shine = holder.Add<ParticleSystem>();
    shine.sprite = SpriteOf("DailyLogin/Sparkle");
    shine.rateOverTime = 8;
    shine.startLifetime = {0.7f, 1.3f};
    shine.startSpeed = {10, 40};
    shine.startSize = {16 * size / 250, 30 * size / 250};
    shine.shapeRadius = 110 * size / 250;
    shine.endSizeMultiplier = 0.1f;
    return shine;
}

}  // namespace

CashRewardChestPresenter& CashRewardChestPresenter::Build(Ui parent, std::string name, float size) {
    Ui chest = parent.Child(std::move(name)).Size(size, size);
    auto& presenter = chest.Add<CashRewardChestPresenter>();
    // The glow picture and the shine both hang under this object, so switching it on or off
    // affects the two together. It is created before the chest's picture to lie behind it.
    Ui glow = chest.Child("ParticleParent").Stretch();
    glow.Child("Glow").Anchor(Ui::kCenter).Size(size * 1.28f, size * 1.28f).Picture("UI/Glow");
    presenter.shineParticle = WeakRef(&BuildShine(glow, size));
    presenter.particleParents = WeakRef(&glow.Object());
    // File names count from 1 and the list from 0, so index 0 shows Chest_1.
    for (int i = 1; i <= kChestPictures; ++i) presenter.chestSprites.push_back(SpriteOf("CashReward/Chest_" + std::to_string(i)));
    // One colour for each of the kChestPictures pictures, in the same order; a change to that
    // number needs a change here too.
    presenter.shineColors = {Color(1, 0.85f, 0.5f, 1), Color(0.75f, 0.9f, 1, 1), Color(1, 0.9f, 0.3f, 1),
                             Color(0.85f, 0.6f, 1, 1), Color(1, 0.55f, 0.55f, 1)};
    presenter.chestImage = WeakRef(&chest.Child("Chest")
                                        .Anchor(Ui::kCenter)
                                        .Size(size * 0.84f, size * 0.84f)
                                        .Offset(0, size * 0.08f)
                                        .Picture("CashReward/Chest_1"));
    // The box keeps its 200 by 240 layout and is shrunk by scale: at size 250 the factor is 0.45,
    // which makes it 90 by 108, set 40 units down.
    Ui prize = chest.Child("Prize").Anchor(Ui::kBottom).Size(200, 240).Offset(0, -size * 0.16f).Scale(0.45f * size / 250);
    prize.Row(0, {}, TextAnchor::MiddleCenter);
    presenter.rewardParent = WeakRef(&prize.Object());
    return presenter;
}

// The slider moves the edge of the fill inside an area inset by 6 units, so the track's border
// stays visible. The caller sets the value on the slider returned here.
Slider& CashRewardChestPresenter::BuildKeyBar(Ui bar) {
    bar.Frame("progressTrack");
    Ui area = bar.Child("Slider").Stretch({6, 6, 6, 6});
    Ui fill = area.Child("Fill").Stretch();
    fill.Frame("progressFill");
    auto& slider = area.Add<Slider>();
    slider.fillRect = WeakRef(&fill.Rect());
    slider.direction = Slider::Direction::RightToLeft;
    slider.SetInteractable(false);
    return slider;
}
