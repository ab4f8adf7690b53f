#pragma once
// The update notice: a forced one (no close button; the update button leaves it open, so the
// player can only go to the store) or a soft one that may be closed.
#include <functional>

#include "framework/core/Popup.h"
#include "framework/dialogs/UpdateNoticeType.h"

class GameObject;

class Popup_UpdateNotice : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_UpdateNotice";

    // Editor-set.
    WeakRef<GameObject> forceTextGO;
    WeakRef<GameObject> softTextGO;
    WeakRef<GameObject> closeBtnGO;

    UpdateNoticeType updateNoticeType = UpdateNoticeType::None;
    std::function<void()> updateClickedAction;

    // Throws std::invalid_argument for None (the dialog stays as it is).
    void Setup(UpdateNoticeType type, std::function<void()> updateAction);
    // Closes a soft notice, runs the update action, then opens the game's store page.
    void UpdateButton();
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
