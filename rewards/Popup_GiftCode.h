#pragma once
// The gift-code entry: the player types a code and presses OK; the server checks it and credits
// its rewards, which the reward reveal then shows in this dialog's place. A refusal is said in
// the dialog's error line and the dialog stays for another try. One redemption at a time: an
// OK pressed while one is on its way does nothing.
#include <functional>
#include <memory>
#include <string>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"

class InputField;
class NakamaManager;
class Text;

class Popup_GiftCode : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_GiftCode";
    static constexpr const char* kUsedText = "کد هدیه قبلا استفاده شده";
    static constexpr const char* kInvalidText = "کد هدیه معتبر نیست!";
    static constexpr const char* kErrorText = "خطایی رخ داده است";

    // Editor-set.
    WeakRef<InputField> giftCodeInputText;
    WeakRef<Text> errorText;
    WeakRef<GameObject> okButton;

    std::function<void()> onButtonOKClick;

    // `onBtnOk` runs on each press that sends a code; none is allowed.
    void Setup(std::function<void()> onBtnOk);
    void OkButtonClick();
    void Close() override;
    [[nodiscard]] bool IsRedeeming() const { return redeeming; }

    // The error line for a refused redemption's status.
    [[nodiscard]] static const char* ErrorTextFor(int32_t status);

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;
    // Opened by its key with no Setup (the free-rewards dialog), it sets itself up without an action.
    void OnStart() override;

private:
    [[nodiscard]] static Task<void> Redeem(WeakRef<Popup_GiftCode> self, std::string code);
    void EndRedeem();
    bool redeeming = false;
    bool isSetUp = false;
};
