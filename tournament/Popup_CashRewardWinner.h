#pragma once
// The request to a tournament winner: the player types a phone number, which is checked for its
// form here and registered on the server, which pays the cash prize to it. The number is never
// written to a log or to analytics. The card's close control lets a player leave without
// registering.
#include <memory>
#include <string>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"

class Button;
class InputField;
class NakamaManager;
class Text;

class Popup_CashRewardWinner : public Popup {
public:
    static constexpr const char* kTemplateKey = "Popup_CashRewardWinner";
    static inline const char* kInvalidMessage = "شماره وارد شده نامعتبر است";
    static inline const char* kFailedMessage = "خطا در برقراری ارتباط";

    std::shared_ptr<NakamaManager> nakamaManager;

    // Editor-set.
    WeakRef<Button> registerButton;
    WeakRef<InputField> inputField;
    WeakRef<Text> ErrorText;

    void Setup();
    void OnOkPressed();
    // An Iranian mobile number: "09" and nine more digits, or the same with "+98", "0098" or "98"
    // for the 0, or the bare ten digits from the 9; nothing else, spaces included.
    [[nodiscard]] static bool IsPhoneNumber(const std::string& text);
    void Close() override;

    [[nodiscard]] bool IsSending() const { return sending; }

    static void BuildTemplate(GameObject& root);

protected:
    void OnCreated() override;

private:
    [[nodiscard]] static Task<void> Register(WeakRef<Popup_CashRewardWinner> self, std::string number);

    bool sending = false;
};
