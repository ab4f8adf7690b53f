#pragma once
// The e-mail dialogs: an e-mail step and a code step over EmailAccountFlow.
//   Popup_SuggestEmail   binds an address to this account and shows the reward for it
//   Popup_EmailLogin     moves the phone to the account of another address
//   Popup_EmailRegister  the binding variant with a reward icon, no probe and no link
// What they need of the game server comes from ServicesProvider() when a test installs one, and
// from the game-server facade otherwise.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "engine/Task.h"
#include "engine/WeakRef.h"
#include "framework/core/Popup.h"
#include "server/EmailAccountFlow.h"
#include "server/VirtualCurrency.h"

class Button;
class Image;
class InputField;
class Text;

struct EmailDialogServices {
    EmailFlowOperations operations;
    std::optional<VirtualCurrency> reward;  // the binding reward; none: nothing to show
    // Links the address to the current account; throws on a refusal.
    std::function<Task<void>(std::string)> linkEmail;
};

// The game's own: the facade's operations and its e-mail configuration.
[[nodiscard]] EmailDialogServices EmailDialogServicesOfTheGame();

class Popup_EmailDialog : public Popup {
public:
    // Editor-set (the variant's template leaves the name section hidden).
    WeakRef<GameObject> inputEmailSection;
    WeakRef<GameObject> verifyEmailSection;
    WeakRef<GameObject> profileNameSection;
    WeakRef<InputField> emailInput;
    WeakRef<Text> emailInputErrorText;
    WeakRef<Button> submitEmailButton;
    WeakRef<Button> emailSectionCloseButton;
    WeakRef<InputField> otpInput;
    WeakRef<Text> otpInputErrorText;
    WeakRef<Button> submitOtpButton;
    WeakRef<Button> resendOtpButton;
    WeakRef<Text> otpResendTimer;
    WeakRef<GameObject> otpResendBaseText;
    WeakRef<InputField> profileNameInput;
    WeakRef<Text> profileNameInputErrorText;
    WeakRef<Button> submitNameButton;
    WeakRef<Image> emailRewardIcon;
    WeakRef<Text> emailRewardAmount;

    static std::function<EmailDialogServices()>& ServicesProvider();

    void Setup();
    void SubmitEmail();
    void VerifyEmail();
    void ResendOtp();
    void SetProfileName();
    void Close() override;

    [[nodiscard]] EmailAccountFlow* Flow() const { return flow.get(); }

protected:
    [[nodiscard]] virtual EmailFlowKind Kind() const = 0;
    virtual void Succeeded() = 0;
    void OnDestroyed() override;
    // Builds the common template; the variant adds its reward icon and hides the name section.
    static void BuildEmailTemplate(GameObject& root, Popup_EmailDialog& dialog, const std::string& title);

    EmailDialogServices services;
    std::unique_ptr<EmailAccountFlow> flow;

private:
    void Show();
};

class Popup_SuggestEmail final : public Popup_EmailDialog {
public:
    static constexpr const char* kTemplateKey = "Popup_SuggestEmail";
    static void BuildTemplate(GameObject& root);

protected:
    [[nodiscard]] EmailFlowKind Kind() const override { return EmailFlowKind::Bind; }
    void Succeeded() override;

private:
    static Task<void> RunBinding(WeakRef<Popup_SuggestEmail> self, EmailDialogServices services, std::string email);
};

class Popup_EmailLogin final : public Popup_EmailDialog {
public:
    static constexpr const char* kTemplateKey = "Popup_EmailLogin";
    static void BuildTemplate(GameObject& root);

protected:
    [[nodiscard]] EmailFlowKind Kind() const override { return EmailFlowKind::Switch; }
    void Succeeded() override;
};

class Popup_EmailRegister final : public Popup_EmailDialog {
public:
    static constexpr const char* kTemplateKey = "Popup_EmailRegister";
    static void BuildTemplate(GameObject& root);

protected:
    [[nodiscard]] EmailFlowKind Kind() const override { return EmailFlowKind::Register; }
    void Succeeded() override;
};
