#include "framework/widgets/VoiceChatMsgBox.h"

#include "engine/Ease.h"
#include "engine/GameObject.h"
#include "engine/Tween.h"

// A second call within the two seconds pops the box in again; the first call's shrink still
// comes on its own time.
void VoiceChatMsgBox::EnableMsgBox() {
    if (auto* box = canvas.Get()) {
        box->sortingLayerName = "Popup";
        box->sortingOrder = 1;
    }
    auto& object = GetGameObject();
    object.SetLocalScale({0, 0, 0});
    object.SetActive(true);
    auto self = WeakRef(this);
    Tween::Scale(object, Vector3{1, 1, 1}, kPopSeconds).SetEase(Ease::InOutCubic).OnComplete([self] {
        if (!self) return;
        Tween::DelayedCall(self.Get(), kShownSeconds, [self] {
            if (self) self->GetGameObject().SetLocalScale({0, 0, 0});
        });
    });
}

void VoiceChatMsgBox::DisableMsgBox() {
    GetGameObject().SetActive(false);
    GetGameObject().SetLocalScale({0, 0, 0});
}

void VoiceChatMsgBox::OnMessageBoxEndEvent() { GetGameObject().SetActive(false); }
