#pragma once
// The shared flow of the e-mail dialogs: an e-mail step (type an address, submit), then a code
// step (type the code, submit, or ask for another code with a one-minute lock on asking again).
// The dialogs show what this holds and run their own success steps when a code is right.
//
// Each request disables the buttons that would start it again until its reply is handled, so a
// flow has at most one request of each kind in flight. A failure without a status (no
// connection during the account probe) ends the step with no message and the buttons it
// disabled left disabled, until the dialog is opened again.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Task.h"
#include "engine/WeakRef.h"

enum class EmailFlowKind {
    Bind,      // bind an address to this account; the address must have no e-mail login yet
    Switch,    // move the phone to the account of an address that has one
    Register,  // the binding variant without the probe and without the link
};

// What the flow asks of the game server and the account web service.
struct EmailFlowOperations {
    std::function<bool(std::string_view)> isMailValid;
    std::function<Task<bool>(std::string)> checkIfEmailHasAccount;  // throws when no answer came
    std::function<Task<int>(std::string)> sendOtpRequest;
    std::function<Task<int>(std::string, std::string)> verifyEmailRequest;
    std::function<std::string()> storedEmail;  // the address this phone logs in with, if any
};

class EmailAccountFlow : public WeakReferable {
public:
    enum class Step { Email, Code };

    EmailAccountFlow(EmailFlowKind kind, EmailFlowOperations operations);

    [[nodiscard]] EmailFlowKind Kind() const { return kind; }
    [[nodiscard]] Step CurrentStep() const { return step; }
    // The address of the last submit; every request of the code step uses it.
    [[nodiscard]] const std::string& Email() const { return email; }

    // What the dialog shows.
    std::string emailInputErrorText;
    std::string otpInputErrorText;
    bool submitEmailEnabled = true;
    bool closeEnabled = true;  // only the registration variant locks it
    bool submitOtpEnabled = true;
    bool resendEnabled = true;
    bool resendTimerShown = false;
    bool resendInvitationShown = true;
    std::string otpResendTimerText;

    // Called once the code check answers 200 (the dialog's success steps follow); the code step
    // leaves its two buttons as they are for the dialog to enable when its steps allow.
    std::function<void()> onVerified;
    // Called whenever a shown value changed.
    std::function<void()> onChanged;

    // The button handlers: each starts its work and returns its task.
    Task<void> SubmitEmail(std::string typed);
    Task<void> ResendOtp();
    Task<void> VerifyEmail(std::string otp);
    // After the dialog's success steps: the code and resend buttons again.
    void EnableCodeButtons();

    // The countdown's text for `remainingSeconds` left: its seconds part then its minutes part,
    // two digits each ("59:00" just after the lock starts).
    [[nodiscard]] static std::string ResendTimerText(double remainingSeconds);

    // The messages of each kind.
    struct Messages {
        const char* invalidForm;
        const char* sameAsStored;  // Switch only
        const char* invalidFormSecond;
        const char* probeRefused;
        const char* alreadyRegistered;
        const char* notAccepted;
        const char* wrongCode;
    };
    [[nodiscard]] static const Messages& MessagesOf(EmailFlowKind kind);

    static constexpr double kResendLockSeconds = 60;

private:
    static Task<void> RunSubmitEmail(WeakRef<EmailAccountFlow> self, std::string typed);
    static Task<void> RunResend(WeakRef<EmailAccountFlow> self);
    static Task<void> RunVerify(WeakRef<EmailAccountFlow> self, std::string otp);
    static Task<void> RunCountdown(WeakRef<EmailAccountFlow> self, double unlockTime, uint64_t generation);
    // The form checks of the kind; the message of the first that fails, or none.
    [[nodiscard]] const char* FailedCheck() const;
    void UnlockEmailStep();
    void Changed() const;

    EmailFlowKind kind;
    EmailFlowOperations operations;
    Step step = Step::Email;
    std::string email;
    uint64_t countdownGeneration = 0;
};
