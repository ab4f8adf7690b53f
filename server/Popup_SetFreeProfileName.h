#pragma once
// A second name dialog that no screen opens yet: it checks that a name was typed and locks its
// button; sending the name is left to whoever opens it.
#include "engine/WeakRef.h"
#include "framework/Popup.h"

class Button;
class InputField;
class Text;

class Popup_SetFreeProfileName : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_SetFreeProfileName";
    static constexpr const char* kNotAcceptedMessage = "اسم وارد شده قابل قبول نیست، دوباره تلاش کن";

    // Editor-set.
    WeakRef<InputField> profileNameInput;
    WeakRef<Text> profileNameInputErrorText;
    WeakRef<Button> submitNameButton;
    WeakRef<GameObject> closeButton;

    void Setup(bool hasCloseButton);
    void SetProfileName();
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
};
