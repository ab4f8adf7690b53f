// What the account dialogs use of the game: the game-server facade found in the service registry
// when the dialog is set up, held weakly (a reset of the services may drop it while a request is
// under way), the build's configuration and the phone's facts.
#include <sys/utsname.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "server/AccountServices.h"

#include "framework/settings/PlayerPrefsData.h"
#include "framework/core/ServiceLocator.h"
#include "sdk/nakama/NakamaClient.h"
#include "server/GameConfigurationManager.h"
#include "server/NakamaManager.h"
#include "server/Popup_ChangeProfileName.h"
#include "server/Popup_EmailDialog.h"

namespace {

using Weak = std::weak_ptr<NakamaManager>;

// Turns a dropped facade into a transport error, for the calls that have no return value to stand
// for that case. The caller gets an owning pointer, so the facade lives at least until that
// pointer goes.
std::shared_ptr<NakamaManager> Require(const Weak& weak) {
    auto nakama = weak.lock();
    if (!nakama) throw NakamaException(NakamaError::Transport("the game-server facade is gone"));
    return nakama;
}

// The weak pointer and the text are taken by value because a coroutine keeps its parameters in its
// own frame. They outlast the dialog's callback that started it.
Task<bool> Probe(Weak weak, std::string email) {
    // The owner returned by Require is a temporary that ends with this statement, so the wait
    // below does not hold the facade.
    auto probing = Require(weak)->CheckIfEmailHasAccount(std::move(email));
    co_return co_await std::move(probing);
}

// Unlike Probe, a missing facade is answered with 0 rather than an exception.
Task<int> RequestCode(Weak weak, std::string email) {
    auto nakama = weak.lock();
    if (!nakama) co_return 0;
    auto sending = nakama->SendOtpRequest(std::move(email));
    // The request has been made. Letting go here keeps this coroutine from prolonging the facade's
    // life while it waits for the reply.
    nakama.reset();
    co_return co_await std::move(sending);
}

// Follows the same pattern as RequestCode: 0 without a facade, and no owner held during the wait.
Task<int> CheckCode(Weak weak, std::string email, std::string otp) {
    auto nakama = weak.lock();
    if (!nakama) co_return 0;
    auto checking = nakama->VerifyEmailRequest(std::move(email), std::move(otp));
    nakama.reset();
    co_return co_await std::move(checking);
}

// Has no result to report a missing facade with, so Require's exception is the only sign of it.
Task<void> Link(Weak weak, std::string email) {
    auto linking = Require(weak)->LinkEmail(std::move(email));
    co_await std::move(linking);
}

Task<RenameServices::Reply> Rename(Weak weak, std::string name) {
    auto renaming = Require(weak)->ChangeDisplayName(std::move(name));
    // The reply is copied field by field into the dialog's own type, which keeps StatusTriple out
    // of what the dialog receives.
    const StatusTriple triple = co_await std::move(renaming);
    RenameServices::Reply reply;
    reply.success = triple.success;
    reply.code = triple.code;
    reply.message = triple.message;
    co_return reply;
}

// Runs the two reads one after the other: the account flags are asked for only once the profile
// read has finished without an exception.
Task<void> RefreshAfterRename(Weak weak) {
    auto profile = Require(weak)->GetSelfNakamaUserData();
    (void)co_await std::move(profile);
    // The facade is looked up again because it may have gone during the first wait; in that case
    // this throws.
    auto flags = Require(weak)->GetCustomAccountData();
    co_await std::move(flags);
}

// The phone's model and system as the support mail names them.
std::pair<std::string, std::string> DeviceFacts() {
    utsname names{};
    // On success a machine "x86_64" with system "Linux" and release "6.1" gives "Desktop x86_64"
    // and "Linux 6.1".
    if (uname(&names) != 0) return {"Desktop", "Linux"};
    return {std::string("Desktop ") + names.machine, std::string(names.sysname) + " " + names.release};
}

// A facade already gone at the start throws, while one lost during the profile read, or a null
// profile, gives no facts.
Task<std::optional<SupportMailFacts>> SupportFacts(Weak weak) {
    auto reading = Require(weak)->GetSelfNakamaUserData();
    const std::shared_ptr<NakamaUserData> profile = co_await std::move(reading);
    auto nakama = weak.lock();
    if (!profile || !nakama) co_return std::nullopt;
    SupportMailFacts facts;
    std::tie(facts.deviceModel, facts.operatingSystem) = DeviceFacts();
    // Without a configuration the version code, device id and market keep the defaults of
    // SupportMailFacts, and the profile's facts are still filled in.
    if (auto configuration = nakama->gameConfigurationManager()) {
        facts.versionCode = configuration->ApkVersionCode;
        facts.deviceId = configuration->DeviceID;
        facts.market = MemberName(configuration->Market);
    }
    facts.userId = profile->UserID.value_or("");
    facts.username = profile->Username.value_or("");
    facts.displayName = profile->DisplayName.value_or("");
    facts.level = profile->Level;
    co_return facts;
}

}  // namespace

EmailDialogServices EmailDialogServicesOfTheGame() {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    // With no facade registered this stays empty for good, so the callbacks below answer 0 or
    // throw even if one is registered later.
    const Weak weak = nakama;
    EmailDialogServices services;
    services.operations.isMailValid = [](std::string_view text) { return NakamaManager::IsMailValid(text); };
    // The lambda only forwards to a coroutine function. Were it a coroutine itself, its captured
    // pointer would live in the closure and be lost if the closure were destroyed during a wait.
    services.operations.checkIfEmailHasAccount = [weak](std::string email) { return Probe(weak, std::move(email)); };
    services.operations.sendOtpRequest = [weak](std::string email) { return RequestCode(weak, std::move(email)); };
    services.operations.verifyEmailRequest = [weak](std::string email, std::string otp) {
        return CheckCode(weak, std::move(email), std::move(otp));
    };
    services.operations.storedEmail = [] { return PlayerPrefsData::EmailAddress(); };
    // No configuration read yet, or one without a reward: there is no reward to show.
    if (nakama && nakama->EmailVerificationData) services.reward = nakama->EmailVerificationData->VerificationReward;
    services.linkEmail = [weak](std::string email) { return Link(weak, std::move(email)); };
    return services;
}

RenameServices RenameServicesOfTheGame() {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    const Weak weak = nakama;
    RenameServices services;
    // Copied once at set-up, whereas the coins below are read from the wallet on each call.
    if (nakama) services.isChangeDisplayNameFreeUsed = nakama->IsChangeDisplayNameFreeUsed;
    services.coins = [weak]() -> int64_t {
        auto alive = weak.lock();
        return alive && alive->Wallet ? alive->Wallet->Coins : 0;
    };
    services.changeDisplayName = [weak](std::string name) { return Rename(weak, std::move(name)); };
    services.refresh = [weak] { return RefreshAfterRename(weak); };
    return services;
}

Popup_Setting::Configuration SettingConfigurationOfTheGame() {
    auto nakama = ServiceLocator::TryFind<NakamaManager>();
    Popup_Setting::Configuration configuration;
    // Without a facade the default configuration goes back, with no links and no refresh callback
    // set here.
    if (!nakama) return configuration;
    configuration.SupportURL = nakama->SupportURL;
    configuration.PirnLinkUrl = nakama->PirnLinkUrl;
    configuration.VarsiLinkUrl = nakama->VarsiLinkUrl;
    configuration.refreshSupportFacts = [weak = Weak(nakama)] { return SupportFacts(weak); };
    return configuration;
}
