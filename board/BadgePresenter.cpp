/*
 * Plays the press sound and runs the shake as a scale sequence, guarded by one flag.
 */
#include "board/BadgePresenter.h"

#include "board/BoardSound.h"
#include "engine/Tween.h"

void BadgePresenter::OnMouseDown() {
    BoardSound::Play("MATCH-INVALID-LINE");
    if (isTweening) return;
    isTweening = true;
    auto& object = GetGameObject();
    // Read only while no shake runs; a size read mid-shake would become the resting size.
    const Vector3 size = object.LocalScale();
    auto self = WeakRef(this);
    Sequence::Create(this)
        .Append(Tween::Scale(object, size * 1.2f, 0.2).SetEase(Ease::Shake))
        .Append(Tween::Scale(object, size, 0.2).SetEase(Ease::Shake))
        .AppendCallback([self] {
            if (auto* badge = self.Get()) badge->isTweening = false;
        });
}
