/*
 * Runs the e-mail and code steps as coroutines that change the flow's shown fields and then call
 * onChanged. Submitting checks the form, probes for an account unless registering, and requests a
 * code; success moves the flow to the code step. A resend starts a countdown that owns the resend
 * button until it ends, and a correct code hands over to onVerified. The coroutines hold only a
 * weak reference, because the dialog may destroy the flow during any wait.
 */
#include "server/EmailAccountFlow.h"

#include <cmath>
#include <cstdio>
#include <exception>

#include "engine/MainLoop.h"
#include "framework/extensions/GameExtensionsText.h"
#include "framework/core/GlobalLogger.h"
#include "server/EmailCodeRequests.h"

namespace {

// The texts follow the field order of Messages. A null marks a message this kind never reaches:
// here the same-address and second form checks, which belong to Switch. A change that makes a kind
// reach a null one would assign a null pointer to a std::string.
const EmailAccountFlow::Messages kBindMessages{
    "ایمیل وارد شده صحیح نیست", nullptr, nullptr, "این ایمیل قبلا ثبت شده.",
    "این ایمیل قبلا ثبت شده.", "ایمیل وارد شده صحیح نیست!", "کد وارد شده صحیح نیست!",
};
const EmailAccountFlow::Messages kSwitchMessages{
    nullptr, "از این ایمیل همین الان داری استفاده میکنی!", "ایمیل وارد شده صحیح نیست!",
    "حساب کاربری ای با این ایمیل وجود نداره!", "این ایمیل قبلا ثبت شده.", "ایمیل وارد شده صحیح نیست!",
    "کد وارد شده صحیح نیست!",
};
// The probe's message is null as well, since registration skips the probe.
const EmailAccountFlow::Messages kRegisterMessages{
    "ایمیل وارد شده صحیح نمی باشد", nullptr, nullptr, nullptr,
    "این ایمیل قبلا ثبت شده است.", "ایمیل وارد شده صحیح نمی باشد!", "کد وارد شده صحیح نمی باشد!",
};

// The resend deadline and the time left are both read from this clock, so they can be subtracted.
double Now() { return MainLoop::Require().UnscaledTime(); }

// Only the status goes to the log: the address and the code never do.
void LogStatus(const char* what, int status) {
    GlobalLogger::Log(std::string("EmailAccountFlow: ") + what + " answered " + std::to_string(status));
}

}  // namespace

EmailAccountFlow::EmailAccountFlow(EmailFlowKind kind, EmailFlowOperations operations)
    : kind(kind), operations(std::move(operations)) {}

const EmailAccountFlow::Messages& EmailAccountFlow::MessagesOf(EmailFlowKind kind) {
    switch (kind) {
        case EmailFlowKind::Switch: return kSwitchMessages;
        case EmailFlowKind::Register: return kRegisterMessages;
        case EmailFlowKind::Bind: break;
    }
    return kBindMessages;
}

std::string EmailAccountFlow::ResendTimerText(double remainingSeconds) {
    // The lock is read just after it was set, so the first text is of a hair less than a minute.
    const auto millis = static_cast<int64_t>(std::ceil(remainingSeconds * 1000.0)) - 1;
    const int64_t whole = millis < 0 ? 0 : millis / 1000;
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", static_cast<int>(whole % 60), static_cast<int>(whole / 60 % 60));
    return text;
}

const char* EmailAccountFlow::FailedCheck() const {
    const auto& messages = MessagesOf(kind);
    const bool validForm = operations.isMailValid(email);
    if (kind != EmailFlowKind::Switch) return validForm ? nullptr : messages.invalidForm;
    // Without a stored address the phone logs in by device; the address typed is still compared
    // with none, so an empty one is "the same".
    const std::string stored = operations.storedEmail ? operations.storedEmail() : std::string();
    if (email == stored) return messages.sameAsStored;
    return validForm ? nullptr : messages.invalidFormSecond;
}

void EmailAccountFlow::Changed() const {
    if (onChanged) onChanged();
}

void EmailAccountFlow::UnlockEmailStep() {
    submitEmailEnabled = true;
    closeEnabled = true;
    Changed();
}

void EmailAccountFlow::EnableCodeButtons() {
    submitOtpEnabled = true;
    // A running resend lock keeps its button until it ends.
    if (!resendTimerShown) resendEnabled = true;
    Changed();
}

// These wrappers pass a weak reference instead of letting a coroutine keep "this", which could
// dangle after a wait.
Task<void> EmailAccountFlow::SubmitEmail(std::string typed) { return RunSubmitEmail(WeakRef(this), std::move(typed)); }
Task<void> EmailAccountFlow::ResendOtp() { return RunResend(WeakRef(this)); }
Task<void> EmailAccountFlow::VerifyEmail(std::string otp) { return RunVerify(WeakRef(this), std::move(otp)); }

Task<void> EmailAccountFlow::RunSubmitEmail(WeakRef<EmailAccountFlow> self, std::string typed) {
    auto* flow = self.Get();
    if (!flow || !flow->submitEmailEnabled) co_return;
    // Cleared before the first wait, so a second submit stops at the check above while this one
    // runs.
    flow->submitEmailEnabled = false;
    if (flow->kind == EmailFlowKind::Register) flow->closeEnabled = false;
    // Stored before the check because FailedCheck reads the member; a refused address therefore
    // stays in Email() too.
    flow->email = std::move(typed);
    if (const char* failed = flow->FailedCheck()) {
        flow->emailInputErrorText = failed;
        flow->UnlockEmailStep();
        co_return;
    }
    flow->Changed();
    if (flow->kind != EmailFlowKind::Register) {
        const bool mustHaveAccount = flow->kind == EmailFlowKind::Switch;
        bool hasAccount = false;
        try {
            hasAccount = co_await flow->operations.checkIfEmailHasAccount(flow->email);
        } catch (const std::exception& e) {
            // No answer at all: the step stops where it is (the dialog is opened again to retry).
            GlobalLogger::LogWarning(std::string("EmailAccountFlow: the account probe failed: ") + e.what());
            co_return;
        }
        // The flow may have been destroyed during the wait, so the old pointer must not be used
        // until it is fetched again. The same is done after every request.
        flow = self.Get();
        if (!flow) co_return;
        // Bind refuses when an account is found, Switch when none is.
        if (hasAccount != mustHaveAccount) {
            flow->emailInputErrorText = MessagesOf(flow->kind).probeRefused;
            flow->UnlockEmailStep();
            co_return;
        }
    }
    const int status = co_await flow->operations.sendOtpRequest(flow->email);
    flow = self.Get();
    if (!flow) co_return;
    const auto& messages = MessagesOf(flow->kind);
    if (status == EmailCodeStatus::Sent) {
        flow->step = Step::Code;
        flow->otpInputErrorText.clear();
    } else {
        LogStatus("the code request", status);
        flow->emailInputErrorText =
            status == EmailCodeStatus::AlreadyRegistered ? messages.alreadyRegistered : messages.notAccepted;
    }
    // Runs on success as well, and its onChanged call publishes the step or error text set above.
    flow->UnlockEmailStep();
}

Task<void> EmailAccountFlow::RunResend(WeakRef<EmailAccountFlow> self) {
    auto* flow = self.Get();
    if (!flow || !flow->resendEnabled) co_return;
    flow->resendEnabled = false;
    flow->Changed();
    const int status = co_await flow->operations.sendOtpRequest(flow->email);
    flow = self.Get();
    if (!flow) co_return;
    if (status == EmailCodeStatus::Sent) {
        flow->resendInvitationShown = false;
        flow->resendTimerShown = true;
        // A wrong code enables resending during a countdown, so a second one can start. If the
        // first holds 1 and this makes it 2, the first sees the mismatch on its next wake and ends
        // without touching the fields.
        const uint64_t generation = ++flow->countdownGeneration;
        // Runs detached. The resend button stays disabled here, because the countdown enables it
        // at the end.
        RunCountdown(self, Now() + kResendLockSeconds, generation).Forget();
    } else {
        LogStatus("the code request", status);
        flow->resendInvitationShown = true;
        flow->resendEnabled = true;
    }
    flow->Changed();
}

Task<void> EmailAccountFlow::RunCountdown(WeakRef<EmailAccountFlow> self, double unlockTime, uint64_t generation) {
    for (;;) {
        auto* flow = self.Get();
        if (!flow || flow->countdownGeneration != generation) co_return;
        // Measured against a fixed deadline, so late wakes don't add up: with the lock ending at
        // 160, a wake at 101.3 shows "58:00".
        const double remaining = unlockTime - Now();
        if (remaining <= 0) {
            flow->resendEnabled = true;
            flow->otpResendTimerText.clear();
            flow->resendTimerShown = false;
            flow->resendInvitationShown = true;
            flow->Changed();
            co_return;
        }
        std::string text = ResendTimerText(remaining);
        if (flow->kind == EmailFlowKind::Switch) text = GameExtensions::ToFixFarsi(text, false, true);
        flow->otpResendTimerText = std::move(text);
        flow->Changed();
        // The wait is a whole second even when less remains, so the unlock can come up to about a
        // second late.
        co_await DelayRealtime(1.0);
    }
}

Task<void> EmailAccountFlow::RunVerify(WeakRef<EmailAccountFlow> self, std::string otp) {
    auto* flow = self.Get();
    if (!flow || !flow->submitOtpEnabled) co_return;
    flow->submitOtpEnabled = false;
    flow->resendEnabled = false;
    flow->Changed();
    const int status = co_await flow->operations.verifyEmailRequest(flow->email, std::move(otp));
    flow = self.Get();
    if (!flow) co_return;
    // Sent also serves as the success status of the code check.
    if (status == EmailCodeStatus::Sent) {
        // A copy runs: the success steps may close the dialog, and the flow with it.
        if (auto verified = flow->onVerified) verified();
        co_return;
    }
    LogStatus("the code check", status);
    flow->otpInputErrorText = MessagesOf(flow->kind).wrongCode;
    // Both buttons again, the resend one even while its lock counts down: the player who typed
    // a wrong code may ask for another at once.
    flow->submitOtpEnabled = true;
    flow->resendEnabled = true;
    flow->Changed();
}
