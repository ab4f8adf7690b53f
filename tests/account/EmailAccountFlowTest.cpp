/*
 * Drives the e-mail flow on its own, with no dialog and no network. Make gives the flow operations
 * that note each call in FakeServices and answer from it, and Run turns the loop until the
 * returned task is done. The tests then read the flow's messages, step and button flags, and the
 * list of calls. Answers are read at the moment of each call, so a test can change them between
 * two steps of the same flow.
 */
#include "server/EmailAccountFlow.h"

#include <deque>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/extensions/GameExtensionsText.h"
#include "server/EmailAddressForm.h"
#include "tests/framework/FrameworkTestWorld.h"

namespace {

// The game server and the code service as the flow sees them.
struct FakeServices {
    bool hasAccount = false;
    bool probeFails = false;
    // Statuses are taken from the front, one per request, and a used-up queue answers 200. So
    // {400, 0} means a refusal, then no reply, then success.
    std::deque<int> otpStatuses;  // empty: 200
    std::deque<int> verifyStatuses;
    std::string stored;
    // Holds the calls in order with their arguments, so a test can check both what was asked and
    // that nothing more was.
    std::vector<std::string> calls;
};

// The fake and the address are taken by value: a coroutine keeps its parameters in its frame, so
// they stay valid even if the flow is gone before it ends. The call is noted before the throw, so
// a failed probe still counts as made.
Task<bool> Probe(std::shared_ptr<FakeServices> s, std::string email) {
    s->calls.push_back("probe " + email);
    if (s->probeFails) throw std::runtime_error("no connection");
    co_return s->hasAccount;
}

int Next(std::deque<int>& statuses) {
    if (statuses.empty()) return 200;
    int status = statuses.front();
    statuses.pop_front();
    return status;
}

Task<int> Otp(std::shared_ptr<FakeServices> s, std::string email) {
    s->calls.push_back("otp " + email);
    co_return Next(s->otpStatuses);
}

Task<int> Verify(std::shared_ptr<FakeServices> s, std::string email, std::string otp) {
    s->calls.push_back("verify " + email + " " + otp);
    co_return Next(s->verifyStatuses);
}

class EmailAccountFlowTest : public ::testing::Test {
protected:
    // The operations capture the services pointer as it is now. A test that puts a new object into
    // services must do so before calling Make, or the flow goes on using the old one; changes
    // inside the same object do reach the flow.
    std::unique_ptr<EmailAccountFlow> Make(EmailFlowKind kind) {
        EmailFlowOperations ops;
        // The real form check is used here, so the bad-form cases also depend on IsMailValid.
        ops.isMailValid = [](std::string_view text) { return IsMailValid(text); };
        ops.checkIfEmailHasAccount = [s = services](std::string e) { return Probe(s, std::move(e)); };
        ops.sendOtpRequest = [s = services](std::string e) { return Otp(s, std::move(e)); };
        ops.verifyEmailRequest = [s = services](std::string e, std::string o) { return Verify(s, std::move(e), std::move(o)); };
        ops.storedEmail = [s = services] { return s->stored; };
        auto flow = std::make_unique<EmailAccountFlow>(kind, std::move(ops));
        // A count and not a flag, so that a second callback for the same flow would show.
        flow->onVerified = [this] { ++verified; };
        return flow;
    }
    // The limit keeps a task that never ends from running the loop for ever. GetResult is called
    // although there is no value, so that an exception held by the task comes out in the test.
    void Run(Task<void> task) {
        world.loop.RunUntil([&] { return task.IsCompleted(); }, 100);
        task.GetResult();
    }

    FrameworkTestWorld world;
    std::shared_ptr<FakeServices> services = std::make_shared<FakeServices>();
    int verified = 0;
};

TEST_F(EmailAccountFlowTest, EmailStepMessagesOfEachKind) {
    using K = EmailFlowKind;
    struct Case {
        const char* name;
        K kind;
        std::string typed;
        bool hasAccount;
        int otpStatus;
        const char* message;  // empty: the code step opens
        bool requested;       // a code was asked for
    };
    // In this table 200 alone opens the code step: 201 is a refusal, 409 has its own message, and
    // other statuses, with 0 for no reply, share the general one. The texts differ by kind,
    // sometimes by a single mark: Bind's bad form lacks the exclamation mark that its refused send
    // has.
    const std::vector<Case> cases{
        {"bind: bad form", K::Bind, "nobody", false, 200, "ایمیل وارد شده صحیح نیست", false},
        {"bind: address taken on the server", K::Bind, "a@b.cd", true, 200, "این ایمیل قبلا ثبت شده.", false},
        {"bind: sent", K::Bind, "a@b.cd", false, 200, "", true},
        {"bind: registered at the service", K::Bind, "a@b.cd", false, 409, "این ایمیل قبلا ثبت شده.", true},
        {"bind: 201 is a refusal", K::Bind, "a@b.cd", false, 201, "ایمیل وارد شده صحیح نیست!", true},
        {"bind: no reply", K::Bind, "a@b.cd", false, 0, "ایمیل وارد شده صحیح نیست!", true},
        {"switch: the stored address", K::Switch, "me@b.cd", true, 200, "از این ایمیل همین الان داری استفاده میکنی!", false},
        {"switch: bad form", K::Switch, "me@b", true, 200, "ایمیل وارد شده صحیح نیست!", false},
        {"switch: no such account", K::Switch, "a@b.cd", false, 200, "حساب کاربری ای با این ایمیل وجود نداره!", false},
        {"switch: sent", K::Switch, "a@b.cd", true, 200, "", true},
        {"switch: 409", K::Switch, "a@b.cd", true, 409, "این ایمیل قبلا ثبت شده.", true},
        {"switch: no reply", K::Switch, "a@b.cd", true, 0, "ایمیل وارد شده صحیح نیست!", true},
        {"register: bad form", K::Register, "x@", false, 200, "ایمیل وارد شده صحیح نمی باشد", false},
        {"register: no probe", K::Register, "a@b.cd", true, 200, "", true},
        {"register: 409", K::Register, "a@b.cd", false, 409, "این ایمیل قبلا ثبت شده است.", true},
        {"register: 500", K::Register, "a@b.cd", false, 500, "ایمیل وارد شده صحیح نمی باشد!", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fake for each case, put in place before Make captures it, so no calls carry over
        // from the case before.
        services = std::make_shared<FakeServices>();
        services->stored = "me@b.cd";
        services->hasAccount = c.hasAccount;
        // A status is queued even for cases that stop before the send; there it just stays unused.
        services->otpStatuses = {c.otpStatus};
        auto flow = Make(c.kind);
        Run(flow->SubmitEmail(c.typed));
        EXPECT_EQ(flow->emailInputErrorText, c.message);
        EXPECT_EQ(flow->CurrentStep() == EmailAccountFlow::Step::Code, std::string(c.message).empty());
        const bool requested = !services->calls.empty() && services->calls.back().rfind("otp ", 0) == 0;
        EXPECT_EQ(requested, c.requested);
        EXPECT_TRUE(flow->submitEmailEnabled) << "every message leaves the submit button usable";
        EXPECT_TRUE(flow->closeEnabled);
        if (c.kind == K::Register) {
            for (const auto& call : services->calls) EXPECT_NE(call.rfind("probe", 0), 0u) << "the variant does not probe";
        }
    }
}

TEST_F(EmailAccountFlowTest, AnotherAddressMayFollowARefusal) {
    auto flow = Make(EmailFlowKind::Bind);
    services->hasAccount = true;
    Run(flow->SubmitEmail("taken@b.cd"));
    EXPECT_EQ(flow->emailInputErrorText, "این ایمیل قبلا ثبت شده.");
    services->hasAccount = false;
    Run(flow->SubmitEmail("fresh@b.cd"));
    EXPECT_EQ(flow->CurrentStep(), EmailAccountFlow::Step::Code);
    EXPECT_EQ(flow->Email(), "fresh@b.cd");
    // Comparing the whole list shows that the refused address was probed but no code was sent to
    // it.
    EXPECT_EQ(services->calls, (std::vector<std::string>{"probe taken@b.cd", "probe fresh@b.cd", "otp fresh@b.cd"}));
}

TEST_F(EmailAccountFlowTest, AProbeWithoutAnswerStopsTheStepWithItsButtonLocked) {
    auto flow = Make(EmailFlowKind::Bind);
    services->probeFails = true;
    // Run returns normally, so the flow keeps the probe's exception to itself. The step ends
    // without a message and with the button locked, unlike a refusal, which leaves the button
    // usable.
    Run(flow->SubmitEmail("a@b.cd"));
    EXPECT_EQ(flow->emailInputErrorText, "");
    EXPECT_FALSE(flow->submitEmailEnabled);
    EXPECT_EQ(flow->CurrentStep(), EmailAccountFlow::Step::Email);
    EXPECT_EQ(services->calls.size(), 1u) << "no code is asked for";
}

TEST_F(EmailAccountFlowTest, WrongCodesMayBeRetriedAndTheRightOneEndsTheFlow) {
    auto flow = Make(EmailFlowKind::Switch);
    services->hasAccount = true;
    Run(flow->SubmitEmail("a@b.cd"));
    ASSERT_EQ(flow->CurrentStep(), EmailAccountFlow::Step::Code);
    // Two failures are queued for three attempts; the third finds the queue empty and gets 200.
    services->verifyStatuses = {400, 0};
    Run(flow->VerifyEmail("111"));
    EXPECT_EQ(flow->otpInputErrorText, "کد وارد شده صحیح نیست!");
    EXPECT_TRUE(flow->submitOtpEnabled);
    EXPECT_TRUE(flow->resendEnabled);
    Run(flow->VerifyEmail(" 222 "));
    EXPECT_EQ(verified, 0);
    Run(flow->VerifyEmail("333"));
    EXPECT_EQ(verified, 1);
    EXPECT_FALSE(flow->submitOtpEnabled) << "the dialog's success steps enable the buttons";
    EXPECT_EQ(services->calls.back(), "verify a@b.cd 333");
    // Of the two spaces before 222, one is Verify's separator and the other was typed; the typed
    // one after it is kept as well.
    EXPECT_EQ(services->calls[services->calls.size() - 2], "verify a@b.cd  222 ") << "the code goes as typed";
}

TEST_F(EmailAccountFlowTest, AResendLocksTheButtonForAMinuteOnTheRealClock) {
    auto flow = Make(EmailFlowKind::Bind);
    Run(flow->SubmitEmail("a@b.cd"));
    std::vector<std::string> texts;
    // The flow may report several changes with the same text, so a text is kept only when it
    // differs from the last one. This leaves one entry for each step of the countdown.
    flow->onChanged = [&] {
        if (flow->resendTimerShown && (texts.empty() || texts.back() != flow->otpResendTimerText)) {
            texts.push_back(flow->otpResendTimerText);
        }
    };
    world.loop.SetTimeScale(0);  // game time stands still: the lock counts real time
    const double start = world.loop.UnscaledTime();
    // The resend task ends while the lock is still on, as the next check shows: the countdown runs
    // on after it and is waited for separately.
    Run(flow->ResendOtp());
    EXPECT_FALSE(flow->resendEnabled);
    EXPECT_FALSE(flow->resendInvitationShown);
    world.loop.RunUntil([&] { return flow->resendEnabled; }, 10000);
    // The seconds stand before the colon, so one entry per second from 59 down to 00 makes sixty.
    ASSERT_EQ(texts.size(), 60u);
    EXPECT_EQ(texts.front(), "59:00");
    EXPECT_EQ(texts[1], "58:00");
    EXPECT_EQ(texts.back(), "00:00");
    // The lock ends at the first tick after the minute.
    EXPECT_GE(world.loop.UnscaledTime() - start, 60.0);
    // The upper bound leaves room for one more tick of a second and a little frame time.
    EXPECT_LE(world.loop.UnscaledTime() - start, 61.1);
    EXPECT_TRUE(flow->resendInvitationShown);
    EXPECT_FALSE(flow->resendTimerShown);
    EXPECT_EQ(flow->otpResendTimerText, "");

    // The first resend found an empty queue and got 200; this one is refused.
    services->otpStatuses = {500};
    Run(flow->ResendOtp());
    EXPECT_TRUE(flow->resendEnabled) << "a refused resend locks nothing";
    EXPECT_TRUE(flow->resendInvitationShown);
}

TEST_F(EmailAccountFlowTest, AWrongCodeDuringTheLockEnablesBothButtons) {
    auto flow = Make(EmailFlowKind::Bind);
    Run(flow->SubmitEmail("a@b.cd"));
    Run(flow->ResendOtp());
    ASSERT_FALSE(flow->resendEnabled);
    services->verifyStatuses = {400};
    // The minute has not run out here, so what enables the resend button is the refused code and
    // not the end of the countdown.
    Run(flow->VerifyEmail("1"));
    EXPECT_TRUE(flow->submitOtpEnabled);
    EXPECT_TRUE(flow->resendEnabled);
}

TEST_F(EmailAccountFlowTest, TheSwitchsSameAddressCheckHoldsWithNoAddressStored) {
    services->stored = "";
    services->hasAccount = true;
    auto flow = Make(EmailFlowKind::Switch);
    // The typed text equals the stored one and that comparison comes before the form check, so the
    // same-address message appears and not the one for a bad form.
    Run(flow->SubmitEmail(""));
    EXPECT_EQ(flow->emailInputErrorText, "از این ایمیل همین الان داری استفاده میکنی!");
    Run(flow->SubmitEmail("a@b.cd"));
    EXPECT_EQ(flow->CurrentStep(), EmailAccountFlow::Step::Code);
}

TEST_F(EmailAccountFlowTest, TheSwitchCountsDownInPersianDigits) {
    // The text shows the seconds left once the current one has passed: 60.0 gives 59 and 1.0 gives
    // 00. This function keeps plain digits; the Switch flow converts them afterwards.
    EXPECT_EQ(EmailAccountFlow::ResendTimerText(60.0), "59:00");
    EXPECT_EQ(EmailAccountFlow::ResendTimerText(1.0), "00:00");
    auto flow = Make(EmailFlowKind::Switch);
    services->hasAccount = true;
    Run(flow->SubmitEmail("a@b.cd"));
    Run(flow->ResendOtp());
    EXPECT_EQ(flow->otpResendTimerText, GameExtensions::ToFixFarsi("59:00", false, true));
    // Guards the check above: if the conversion changed nothing, plain digits would pass it too.
    EXPECT_NE(flow->otpResendTimerText, "59:00");
}

TEST_F(EmailAccountFlowTest, AFlowGoneWhileARequestRunsIsNotTouched) {
    auto flow = Make(EmailFlowKind::Bind);
    // The test holds the reply open, so the flow stays suspended in its code request until
    // TrySetResult.
    TaskCompletionSource<int> reply;
    EmailFlowOperations ops;
    ops.isMailValid = [](std::string_view) { return true; };
    ops.checkIfEmailHasAccount = [s = services](std::string e) { return Probe(s, std::move(e)); };
    ops.sendOtpRequest = [&reply](std::string) { return reply.GetTask(); };
    flow = std::make_unique<EmailAccountFlow>(EmailFlowKind::Bind, std::move(ops));
    auto task = flow->SubmitEmail("a@b.cd");
    // These frames let the flow get past the probe to the open request. Only then is it destroyed,
    // so the answer arrives for a flow that no longer exists, and the task still has to finish
    // without using its members.
    world.RunFrames(2);
    flow.reset();
    reply.TrySetResult(200);
    world.RunFrames(2);
    EXPECT_TRUE(task.IsCompleted());
}

}  // namespace
