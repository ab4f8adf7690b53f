// NakamaManager's e-mail operations: the e-mail configuration of the login's fetch, the form of
// an address, the account probe and the link over the game-server client, and the two requests
// to the account web service. No address, code or password is written to the log here.
#include <memory>
#include <string>
#include <utility>

#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/BackendRPCId.h"
#include "server/DeploymentSettings.h"
#include "server/EmailAccountLink.h"
#include "server/EmailAddressForm.h"
#include "server/EmailCodeRequests.h"
#include "server/GameConfigurationManager.h"
#include "server/NakamaManager.h"

Task<std::string> NakamaManager::GetEmailVerificationDataConfigJson() {
    // The socket is held here, so the call finishes even when a reset drops this facade.
    std::shared_ptr<NakamaSocket> calling = socket;
    if (!calling || !calling->IsConnected()) throw NakamaException(NakamaError::Disconnected("no socket"));
    auto sending = calling->Rpc(BackendRPCId::RPCIdGetEmailVerificationDataConfig);
    auto reply = co_await std::move(sending);
    co_return std::move(reply).ValueOrThrow().payload;
}

::EmailVerificationData NakamaManager::EmailVerificationDataConfigJson(std::string_view jsonConfig) {
    return ::EmailVerificationDataConfigJson(jsonConfig, DeploymentSettings::Shared().accountServiceBaseUrl);
}

Task<void> NakamaManager::GetEmailVerificationDataConfig() {
    std::weak_ptr<NakamaManager> self = weak_from_this();
    auto reading = GetEmailVerificationDataConfigJson();
    const std::string text = co_await std::move(reading);
    // A reply that is not JSON throws here and the cached record stays as it was.
    auto data = EmailVerificationDataConfigJson(text);
    if (auto alive = self.lock()) alive->EmailVerificationData = std::move(data);
}

bool NakamaManager::IsMailValid(std::string_view emailaddress) { return ::IsMailValid(emailaddress); }

Task<bool> NakamaManager::CheckIfEmailHasAccount(std::string email) {
    std::shared_ptr<NakamaClient> probing = client;
    if (!probing) throw NakamaException(NakamaError::Transport("no game-server client"));
    auto checking = ::CheckIfEmailHasAccount(*probing, std::move(email), Password());
    co_return co_await std::move(checking);
}

Task<void> NakamaManager::LinkEmail(std::string email) {
    auto living = LiveSession();
    const LiveLogin login = co_await std::move(living);
    const std::shared_ptr<NakamaClient>& linking = login.client;
    const NakamaSession& current = login.session;
    auto link = ::LinkEmail(*linking, current, std::move(email), Password());
    co_await std::move(link);
}

Task<int> NakamaManager::SendOtpRequest(std::string email) {
    EmailCodeRequester requester;
    requester.password = Password();
    if (auto configuration = gameConfigurationManager()) {
        requester.deviceId = configuration->DeviceID;
        requester.market = configuration->Market;
        requester.apkVersionCode = configuration->ApkVersionCode;
    }
    std::optional<std::string> url;
    if (EmailVerificationData) url = EmailVerificationData->EmailOtpRequestUrl;
    return ::SendOtpRequest(std::move(url), std::move(email), std::move(requester));
}

Task<int> NakamaManager::VerifyEmailRequest(std::string email, std::string otp) {
    std::optional<std::string> url;
    if (EmailVerificationData) url = EmailVerificationData->EmailVerificationRequestUrl;
    return ::VerifyEmailRequest(std::move(url), std::move(email), std::move(otp));
}
