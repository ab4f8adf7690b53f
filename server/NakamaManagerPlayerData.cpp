// NakamaManager's player data: the wallet, the own account and profile, the player's stored
// records, other players' profiles, and the two small writes (push token, voice switch). Every
// value read from the server is type-checked; a malformed one fails the operation with a logged
// NakamaException and leaves the caches as they were before the bad value.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/ClientCoordinator.h"
#include "framework/core/EventBroker.h"
#include "framework/platform/FirebaseManager.h"
#include "framework/core/GlobalLogger.h"
#include "framework/settings/PlayerPrefsData.h"
#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/BackendRPCId.h"
#include "server/NakamaExtension.h"
#include "server/NakamaLogin.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

// Fills the id list of a lookup by username. That lookup compares usernames in the reply, so an
// account matching this id would not be returned in place of the one asked for.
constexpr const char* kNoUserId = "00000000-0000-0000-0000-000000000000";

// The value of the first object, parsed; none when there is no object.
std::optional<json> FirstValue(const std::vector<StorageObject>& objects, const std::string& context) {
    // No record is an ordinary answer here, not a failure, and each caller picks its own meaning
    // for it: zero, an empty list or defaults.
    if (objects.empty()) return std::nullopt;
    // Only the first object is read, since the callers ask for one key of one user. Text that does
    // not parse as an object throws at the unwrapping below.
    auto parsed = ReadServerJson<json>(context, [&] { return ServerJson::ParseObject(objects.front().value, "value"); });
    return std::move(parsed).ValueOrThrow();
}

// Runs a read inside ReadServerJson and unwraps the result, so a bad member surfaces as an
// exception under the context's name. T has to be written at the call, because a lambda does not
// deduce std::function<T()>. What the read assigned before it threw stays assigned.
template <typename T>
T Checked(const std::string& context, const std::function<T()>& read) {
    return ReadServerJson<T>(context, read).ValueOrThrow();
}

// Returns a copy, so the profile outlives the result it was built in; a failed build throws.
NakamaUserData Profile(const NakamaResult<NakamaUserData>& built) { return built.ValueOrThrow(); }

// The client and a live session of a logged-in facade, or a NakamaException.
Task<NakamaManager::LiveLogin> Require(NakamaManager& self, const char* what) {
    // This is a plain function, not a coroutine: without a login it throws at the call itself,
    // before there is a task to await. The checks come first because LiveSession may have to renew
    // the session.
    if (!self.client || !self.session) {
        GlobalLogger::LogError(std::string(what) + ": not logged in");
        throw NakamaException(NakamaError::Transport("not logged in"));
    }
    return self.LiveSession();
}

}  // namespace

// Coins are stored before gems are read, so a bad gems value throws with the new coins already in
// place. A wallet of {"coins": 120} gives 120 coins and 0 gems.
void NakamaManager::ProcessWallet(const NakamaAccount& apiAccount) {
    Checked<bool>("ProcessWallet", [&] {
        const json wallet = ServerJson::ParseObject(apiAccount.wallet, "wallet");
        // Both are always written: a wallet without a key holds none of that currency.
        Wallet->Coins = ServerJson::ReadInt32(wallet, "coins", 0);
        Wallet->Gems = ServerJson::ReadInt32(wallet, "gems", 0);
        return true;
    });
}

// The names are taken by value because the coroutine's frame must own them across the waits. After
// the first wait it works from its own copy of the login and no longer touches the facade.
Task<std::vector<StorageObject>> NakamaManager::ReadUserStorageObjects(std::string collectionName,
                                                                       std::string keyName) {
    auto requiring = Require(*this, "ReadUserStorageObjects");
    const auto login = co_await std::move(requiring);
    // The owner's id comes from the session just awaited, so a login renewed on the way is asked
    // for its own records.
    std::vector<StorageObjectId> ids{{std::move(collectionName), std::move(keyName), login.session.UserId()}};
    auto reading = login.client->ReadStorageObjects(login.session, std::move(ids));
    auto objects = co_await std::move(reading);
    co_return std::move(objects).ValueOrThrow();
}

// Keeps two cases apart: a player with no inventory record gets none, while a record that lacks
// its list is malformed and throws.
Task<std::optional<std::vector<std::string>>> NakamaManager::GetInventoryWalletData() {
    auto reading = ReadUserStorageObjects(StorageObjectCollectionName::KUserData,
                                          StorageObjectCollectionKeyName::KInventoryWallet);
    const auto objects = co_await std::move(reading);
    const auto value = FirstValue(objects, "GetInventoryWalletData");
    if (!value) co_return std::nullopt;
    co_return Checked<std::vector<std::string>>("GetInventoryWalletData", [&] {
        auto owned = ServerJson::ReadStringList(*value, "owned_items");
        // Thrown inside the read, so it is reported under the same context as a member of the
        // wrong type.
        if (!owned) throw ServerJsonError("\"owned_items\" is missing");
        return *owned;
    });
}

Task<void> NakamaManager::GetInventoryWallet() {
    // Taken before the wait, because the facade may be gone when the answer arrives; the answer is
    // then dropped.
    auto weak = weak_from_this();
    auto reading = GetInventoryWalletData();
    auto owned = co_await std::move(reading);
    // No record empties the list. A failed read throws at the wait above and leaves the old list
    // standing.
    if (auto self = weak.lock()) self->ownedInventoryItemList = owned.value_or(std::vector<std::string>{});
}

Task<void> NakamaManager::GetCustomAccountData() {
    auto weak = weak_from_this();
    auto reading = ReadUserStorageObjects(StorageObjectCollectionName::KUserData,
                                          StorageObjectCollectionKeyName::KCustomAccountData);
    const auto objects = co_await std::move(reading);
    // Locked only after the wait, so the request does not keep the facade alive; from here on the
    // strong pointer holds it until the fields are written.
    auto self = weak.lock();
    if (!self) co_return;
    const auto value = FirstValue(objects, "GetCustomAccountData");
    // Stands in for a missing record, so that a new player takes the same path as one whose record
    // lacks members: both flags become true and both times 0.
    const json empty = json::object();
    const json& data = value ? *value : empty;
    // Written in this order, each right after its member is read.
    Checked<bool>("GetCustomAccountData", [&] {
        // An absent flag counts as used, so missing data never grants the free name change or the
        // follow reward.
        self->IsChangeDisplayNameFreeUsed = ServerJson::ReadBool(data, "is_change_display_name_free_used", true);
        self->IsInstagramFollowRewardUsed = ServerJson::ReadBool(data, "is_instagram_follow_reward_used", true);
        self->DailyRewardNextTimeUnix = ServerJson::ReadInt64(data, "daily_reward_next_time_unix", 0);
        self->ADClaimedTimeUnix = ServerJson::ReadInt64(data, "ad_claimed_time_unix", 0);
        return true;
    });
}

namespace {

// Hands on the stored text unparsed; reading it as JSON is left to the caller. None means there is
// no record, while a record with empty text comes back as empty text. The key and name are owned
// by the frame, and self is used only before the wait.
Task<std::optional<std::string>> RawReferralValue(NakamaManager& self, std::string key, std::string name) {
    GlobalLogger::Log(name + " called");
    auto reading = self.ReadUserStorageObjects(NakamaManager::StorageObjectCollectionName::KReferral, std::move(key));
    const auto objects = co_await std::move(reading);
    if (objects.empty()) {
        GlobalLogger::Log(name + " empty");
        co_return std::nullopt;
    }
    GlobalLogger::Log(name + " " + objects.front().value);
    co_return objects.front().value;
}

}  // namespace

Task<std::optional<std::string>> NakamaManager::GetReferralInvitedPlayersJson() {
    return RawReferralValue(*this, StorageObjectCollectionKeyName::KUnInvitedPlayers, "GetReferralInvitedPlayersJson");
}

Task<std::optional<std::string>> NakamaManager::GetReferralRewardsJson() {
    return RawReferralValue(*this, StorageObjectCollectionKeyName::KRewards, "GetReferralRewardsJson");
}

Task<int64_t> NakamaManager::GetFreeLuckyWheelLastClaimedTime() {
    GlobalLogger::Log("GetFreeLuckyWheelLastClaimedTime called");
    auto reading =
        ReadUserStorageObjects(StorageObjectCollectionName::KRewards, StorageObjectCollectionKeyName::KLuckyWheel);
    const auto objects = co_await std::move(reading);
    const auto value = FirstValue(objects, "GetFreeLuckyWheelLastClaimedTime");
    // A missing record and a missing time both end as 0. Asking first lets them be logged as empty
    // instead of as a claim at time 0.
    if (!value || ServerJson::IsAbsent(*value, "free_reward_claimed_unix")) {
        GlobalLogger::Log("GetFreeLuckyWheelLastClaimedTime empty");
        co_return 0;
    }
    const int64_t claimed = Checked<int64_t>("GetFreeLuckyWheelLastClaimedTime", [&] {
        return ServerJson::ReadInt64(*value, "free_reward_claimed_unix", 0);
    });
    GlobalLogger::Log("GetFreeLuckyWheelLastClaimedTime " + std::to_string(claimed));
    co_return claimed;
}

Task<std::vector<std::string>> NakamaManager::GetFreeLuckyWheelOnboarding() {
    auto reading =
        ReadUserStorageObjects(StorageObjectCollectionName::KRewards, StorageObjectCollectionKeyName::KLuckyWheel);
    const auto objects = co_await std::move(reading);
    const auto value = FirstValue(objects, "GetFreeLuckyWheelOnboarding");
    // A missing record and a record without the list both give an empty list, unlike the
    // inventory, where a missing list is an error.
    if (!value) co_return std::vector<std::string>{};
    co_return Checked<std::vector<std::string>>("GetFreeLuckyWheelOnboarding", [&] {
        return ServerJson::ReadStringList(*value, "predefined_onboarding_lucky_wheel_reward")
            .value_or(std::vector<std::string>{});
    });
}

// Refreshes what is kept of the own account and then tells the listeners. The caches are filled
// one after another, so a bad profile throws with the account already stored, and a bad wallet
// throws with the profile and e-mail stored too; in both cases no event is raised.
Task<std::shared_ptr<NakamaUserData>> NakamaManager::GetSelfNakamaUserData() {
    auto weak = weak_from_this();
    auto requiring = Require(*this, "GetSelfNakamaUserData");
    const auto login = co_await std::move(requiring);
    auto fetching = login.client->GetAccount(login.session);
    auto fetched = co_await std::move(fetching);
    NakamaAccount account = std::move(fetched).ValueOrThrow();
    auto self = weak.lock();
    // A null result means the facade went away during the fetch, so callers must check for it.
    if (!self) co_return nullptr;
    self->selfAccount = account;
    // A new object each time: whoever still holds the earlier profile keeps it unchanged.
    auto profile = std::make_shared<NakamaUserData>(Profile(NakamaExtension::GetNakamaUserData(account.user)));
    self->selfNakamaUserData = profile;
    // An account without an e-mail makes the next login use the device id.
    PlayerPrefsData::SetEmailAddress(account.email);
    self->ProcessWallet(account);
    // Raised only after every cache is written, so a listener that reads the facade sees the new
    // wallet and profile together.
    if (self->eventBroker && self->eventBroker->WalletUpdated.HasListeners()) {
        self->eventBroker->WalletUpdated.Raise(self->Wallet);
    }
    if (self->eventBroker && self->eventBroker->SelfNakamaUserDataUpdated.HasListeners()) {
        self->eventBroker->SelfNakamaUserDataUpdated.Raise();
    }
    co_return profile;
}

std::shared_ptr<NakamaUserData> NakamaManager::GetSelfNakamaUserDataOffline() const {
    auto* coordinator = ClientCoordinator::Instance();
    if (coordinator && coordinator->clientState == PemtarClientState::Online) return selfNakamaUserData;
    return std::make_shared<NakamaUserData>("", "offline", "کاربر آفلاین", "", 0);
}

// Tries the own profile, then the mutual friends, then the server. The first two answer from
// memory without a request, so they can be older than the server's data.
Task<NakamaUserData> NakamaManager::GetNakamaUserDataByUserId(std::string userId) {
    if (session && userId == session->UserId() && selfNakamaUserData) co_return *selfNakamaUserData;
    if (auto it = mutualFriendsDictionary.find(userId); it != mutualFriendsDictionary.end()) {
        co_return Profile(NakamaExtension::GetNakamaUserData(it->second.Friend));
    }
    auto requiring = Require(*this, "GetNakamaUserDataByUserId");
    const auto login = co_await std::move(requiring);
    auto fetching = login.client->GetUsers(login.session, {userId});
    const auto users = co_await std::move(fetching);
    // The reply is searched for the id rather than trusted to hold it first; an empty reply falls
    // through to the error.
    for (const auto& user : users.ValueOrThrow()) {
        if (user.id == userId) co_return Profile(NakamaExtension::GetNakamaUserData(user));
    }
    // Code 5 is also what IsSessionLost looks at, but only with the message "Account not found.",
    // so an unknown player is not mistaken for a lost session.
    throw NakamaException(NakamaError::Server(404, 5, "User with ID " + userId + " not found."));
}

// Splits the ids into those answered from memory and those to fetch, then merges the reply.
// useCached governs only the friends: with it false, a list of the own id, a friend and a stranger
// still takes the own profile from memory and fetches the other two.
Task<std::map<std::string, NakamaUserData>> NakamaManager::GetNakamaUserDatasByUserIdList(
    std::vector<std::string> userIdList, bool useCached) {
    std::map<std::string, NakamaUserData> found;
    std::vector<std::string> toFetch;
    const std::string ownId = NakamaUserId;
    for (const auto& id : userIdList) {
        // The empty check keeps an empty id in the list from matching an own id that is not set
        // yet.
        if (!ownId.empty() && id == ownId && selfNakamaUserData) {
            found.emplace(id, *selfNakamaUserData);
        } else if (auto it = mutualFriendsDictionary.find(id); useCached && it != mutualFriendsDictionary.end()) {
            found.emplace(id, Profile(NakamaExtension::GetNakamaUserData(it->second.Friend)));
        } else {
            toFetch.push_back(id);
        }
    }
    // A live login is needed even when memory answered every id.
    auto requiring = Require(*this, "GetNakamaUserDatasByUserIdList");
    const auto login = co_await std::move(requiring);
    auto fetching = login.client->GetUsers(login.session, std::move(toFetch));
    const auto users = co_await std::move(fetching);
    for (const auto& user : users.ValueOrThrow()) {
        // Profiles from memory win over fetched ones. An id the server does not return is simply
        // absent from the map, where the single lookup would throw.
        if (!found.contains(user.id)) found.emplace(user.id, Profile(NakamaExtension::GetNakamaUserData(user)));
    }
    co_return found;
}

Task<NakamaUserData> NakamaManager::GetNakamaUserDataByUserName(std::string username) {
    auto requiring = Require(*this, "GetNakamaUserDataByUserName");
    const auto login = co_await std::move(requiring);
    std::vector<std::string> ids{kNoUserId};
    // A copy, because the request takes the list and the name is still needed to check the reply.
    std::vector<std::string> names{username};
    auto fetching = login.client->GetUsers(login.session, std::move(ids), std::move(names));
    const auto users = co_await std::move(fetching);
    for (const auto& user : users.ValueOrThrow()) {
        if (user.username == username) co_return Profile(NakamaExtension::GetNakamaUserData(user));
    }
    throw NakamaException(NakamaError::Server(404, 5, "User with username " + username + " not found."));
}

namespace {

// The push token's write, under the facade's token of owned work. The facade's client holds the
// transfer, never this frame: when the facade goes, its client closes and the write ends.
Task<void> SendFcmToken(std::weak_ptr<NakamaManager> weak) {
    // No time limit: the token may come late, and the socket may only connect later; the wait
    // ends with the facade.
    // Named before it is awaited: g++ 12 destroys a lambda made inside a co_await expression
    // twice, and this one holds the facade's weak count.
    auto waiting = WaitUntil([weak] {
        // The strong pointer lives only for one check, so waiting does not keep the facade alive.
        auto self = weak.lock();
        return !self || (self->IsSocketConnected() && FirebaseManager::PushToken().has_value());
    });
    co_await std::move(waiting);
    auto self = weak.lock();
    // The wait also ends when the facade is gone, so which of the two happened is checked here.
    if (!self) co_return;
    const auto& token = FirebaseManager::PushToken();
    // Only the length is logged, which keeps the token itself out of the log.
    if (token) GlobalLogger::Log("UpdateFCMToken FirebaseManager.PushToken : a token of " + std::to_string(token->size()) + " characters");
    if (!token) {
        GlobalLogger::LogWarning("UpdateFCMToken FirebaseManager.PushToken is null");
        co_return;
    }
    StorageObjectWrite write;
    write.collection = NakamaManager::StorageObjectCollectionName::KUserData;
    write.key = NakamaManager::StorageObjectCollectionKeyName::KFirebaseCloudMessagingToken;
    write.value = json{{"fcm_token", *token}}.dump();
    write.permissionRead = 2;   // any player may read it
    write.permissionWrite = 1;  // only its owner writes it
    std::vector<StorageObjectWrite> writes{std::move(write)};
    // Declared outside the block so that the login, which holds the client, is released before the
    // write is awaited.
    Task<NakamaResult<std::vector<StorageObjectAck>>> writing;
    {
        auto requiring = Require(*self, "UpdateFcmToken");
        // Dropped before the wait, since LiveSession works from a weak pointer of its own.
        self.reset();
        const auto login = co_await std::move(requiring);
        writing = login.client->WriteStorageObjects(login.session, std::move(writes));
    }
    (void)co_await std::move(writing);  // nobody awaits this: a failed write waits for the next login
}

}  // namespace

// The work captures only a weak pointer, so a wait with no time limit cannot hold the facade.
Task<void> NakamaManager::UpdateFcmToken() {
    return StartOwned(ownedWork.Token(), [weak = weak_from_this()] { return SendFcmToken(weak); });
}

// Sends the one changed member and updates nothing kept locally.
Task<StatusTriple> NakamaManager::UpdateMetaDataVoiceChatEnabled(bool isVoiceChatEnabled) {
    GlobalLogger::Log("UpdateMetaDataVoiceChatEnabled");
    return CallRpcStatus(BackendRPCId::RPCIdUpdateSelfMetadata, json{{"is_voice_chat_enabled", isVoiceChatEnabled}},
                         StatusMessages::ProgressionClaim());
}
