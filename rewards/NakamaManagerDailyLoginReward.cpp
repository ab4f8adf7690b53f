// NakamaManager's daily login reward section: the table's fetch, the three claims and the
// hand-over of the server's daily login notice.
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/Task.h"
#include "framework/core/GlobalLogger.h"
#include "rewards/DailyLoginRewardDialogs.h"
#include "rewards/DailyLoginRewardJson.h"
#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/BackendRPCId.h"
#include "server/NakamaLogin.h"
#include "server/NakamaManager.h"

namespace {

// Deletes the handled notice as the signed-in player; a failed delete only logs, and the
// notice is met again by the next listing.
Task<void> DeleteNotice(std::shared_ptr<NakamaManager> nakama, std::string id) {
    if (!nakama->client || !nakama->session) co_return;
    auto living = LiveLoginOrNone(*nakama, "Daily login notice");
    const std::optional<NakamaLogin> login = co_await std::move(living);
    if (!login) co_return;
    nakama.reset();
    NakamaClient::Ids ids{id};
    auto deleting = login->client->DeleteNotifications(login->session, std::move(ids));
    auto deleted = co_await std::move(deleting);
    if (!deleted.ok()) GlobalLogger::LogError("Daily login notice " + id + " not deleted: " + deleted.error.ToString());
}

Task<void> HandleNotice(std::weak_ptr<NakamaManager> weak, Notification notification) {
    auto nakama = weak.lock();
    if (!nakama) co_return;
    auto parsed = ReadDailyLoginRewardRecords(notification.content);
    if (!parsed.ok()) co_return;  // logged by the reader; the notice stays for the next listing
    if (!AcceptsDailyLoginRewardRecords(nakama->dailyLoginRewardRecords.get(), parsed.value)) {
        GlobalLogger::Log("Daily login notice " + notification.id + " is older than the records held; left");
        co_return;
    }
    auto records = std::make_shared<DailyLoginRewardRecords>(parsed.value);
    nakama->dailyLoginRewardRecords = records;
    if (!DailyLoginRewardDialogIsUp() && records->CanClaimDailyLogin()) OpenDailyLoginRewardDialog(records, true);
    // One welcome-back dialog however many notices carry the flag: it claims once either way.
    if (records->EligibleWelcomeBackReward && !WelcomeBackDialogIsUp()) OpenWelcomeBackDialog();
    auto deleting = DeleteNotice(std::move(nakama), notification.id);
    co_await std::move(deleting);
}

}  // namespace

Task<std::string> NakamaManager::GetDailyLoginRewardConfigJson() {
    if (!socket) throw NakamaException(NakamaError::Disconnected("no socket"));
    std::shared_ptr<NakamaSocket> calling = socket;
    auto reply = co_await calling->Rpc(BackendRPCId::RPCIdGetDailyLoginRewardConfig);
    co_return std::move(reply).ValueOrThrow().payload;
}

Task<void> NakamaManager::GetDailyLoginRewardConfig() {
    std::weak_ptr<NakamaManager> weak = weak_from_this();
    if (dailyLoginRewardTableFetching) {
        // One fetch at a time: a dialog that opens while the login's fetch is under way waits
        // for that one instead of asking again.
        auto waiting = WaitUntil([weak] {
            auto s = weak.lock();
            return !s || !s->dailyLoginRewardTableFetching;
        });
        co_await std::move(waiting);
        co_return;
    }
    struct FetchMark {
        std::weak_ptr<NakamaManager> weak;
        explicit FetchMark(std::weak_ptr<NakamaManager> owner) : weak(std::move(owner)) {
            if (auto self = weak.lock()) self->dailyLoginRewardTableFetching = true;
        }
        ~FetchMark() {
            if (auto self = weak.lock()) self->dailyLoginRewardTableFetching = false;
        }
        FetchMark(const FetchMark&) = delete;
        FetchMark& operator=(const FetchMark&) = delete;
    };
    const FetchMark mark(weak);
    auto asking = GetDailyLoginRewardConfigJson();
    const std::string text = co_await std::move(asking);
    auto table = std::make_shared<DailyLoginRewardData>(ReadDailyLoginRewardData(text).ValueOrThrow());
    if (auto self = weak.lock()) self->dailyLoginRewardData = std::move(table);
}

Task<StatusTriple> NakamaManager::ClaimDailyLoginReward(std::string rewardType) {
    nlohmann::ordered_json payload{{"claim_type", std::move(rewardType)}};
    return CallRpcStatus(BackendRPCId::RPCIdClaimDailyLoginReward, std::move(payload),
                         StatusMessages::DailyLoginRewardClaim());
}

void NakamaManager::HandleDailyLoginReward(Notification notification) {
    FireAndForget(StartOwned(ownedWork.Token(), [weak = weak_from_this(), notification = std::move(notification)] {
        return HandleNotice(weak, notification);
    }));
}
