#pragma once
// The terms of service. At the first start they must be accepted before the client connects
// (the not-optional mode, whose only way on is accepting); from the settings they can be read
// again (the optional mode, which changes nothing).
#include <cstdint>
#include <functional>
#include <memory>

#include "framework/core/Popup.h"

class BIManager;
class Button;
class GameObject;

class Popup_TOS : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_TOS";
    enum class TOS_State : int32_t { Optional = 0, NotOptional = 1 };

    Popup_TOS();

    std::shared_ptr<BIManager> biManager;
    // Editor-set.
    WeakRef<Button> _viewMoreButton;
    WeakRef<Button> _okBtn;
    WeakRef<GameObject> optionalGO;
    WeakRef<GameObject> notOptionalGO;

    // `Accepted` runs once the acceptance is stored (not-optional mode only).
    void Setup(TOS_State state, std::function<void()> Accepted);
    // "OUT", "BUTTON", then the dialog closes; once.
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    // The OK button's own handler: in the optional mode it only closes.
    void OnTemplateOk();
    TOS_State state = TOS_State::Optional;
};
