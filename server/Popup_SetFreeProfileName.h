#pragma once
// The name dialog of a player who has none yet (a new account): the main screen opens it without
// a close button, so the first online visit ends with a name every other player can see. The name
// goes to the server as the free rename; a refusal shows why and the dialog stays until a name
// is accepted. What it needs of the game server comes from the rename dialog's services.
#include <string>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"
#include "server/Popup_ChangeProfileName.h"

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
    void OnValueChanged();
    void SetProfileName();
    void Close() override;

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    static Task<void> RunSend(WeakRef<Popup_SetFreeProfileName> self, RenameServices services, std::string name);
    RenameServices services;
};
