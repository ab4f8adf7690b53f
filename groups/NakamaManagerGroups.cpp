// NakamaManager's group service: the two group prices, the player's current group and its chat
// channel, and the create, edit and rename of a group with the server's result.
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "framework/network/RequestHandler.h"
#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/BackendRPCId.h"
#include "server/NakamaLogin.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;
using Weak = std::weak_ptr<NakamaManager>;

// The integer at config → key → "cost" → "currencies" → which; -1 when a step is missing. A
// value that is no integer throws.
int64_t CostAt(const json& config, const char* key, const char* which) {
    // The walk moves a pointer one level down per step, so no part of the document is copied.
    const json* at = &config;
    for (const char* step : {key, "cost", "currencies", which}) {
        // A level that exists but holds no object counts as missing: {"create_group": 5} gives -1,
        // not an exception.
        if (!at->is_object()) return -1;
        auto found = at->find(step);
        if (found == at->end()) return -1;
        at = &*found;
    }
    // The type is checked for the final value alone. With "coins" absent the result is -1, but
    // with "coins" set to null, 2.5 or "100" this throws, so a malformed price is not mistaken for
    // a missing one.
    if (!at->is_number_integer()) throw ServerJsonError(std::string(key) + "." + which + " is no integer");
    return at->get<int64_t>();
}

// Reduces the two amounts to at most one price. Anything below 1, the -1 of a missing amount
// included, is no offer: coins 500 with gems 0 gives 500 coins, coins 500 with gems 20 gives 20
// gems, and neither gives nullopt.
std::optional<CurrencyData> PriceOf(const json& config, const char* key) {
    std::optional<CurrencyData> price;
    if (const auto coins = CostAt(config, key, "coins"); coins >= 1) {
        price = CurrencyData{CurrencyType::Coin, static_cast<int32_t>(coins), std::nullopt};
    }
    // When the server gives both, the gem price is the one asked.
    if (const auto gems = CostAt(config, key, "gems"); gems >= 1) {
        price = CurrencyData{CurrencyType::Gem, static_cast<int32_t>(gems), std::nullopt};
    }
    return price;
}

// The six settings of a group as create and edit send them; the texts are JSON-encoded.
json GroupData(std::string name, std::string location, std::string description, std::string avatar, bool open) {
    json data;
    data["name"] = std::move(name);
    data["location"] = std::move(location);
    data["description"] = std::move(description);
    data["avatar_url"] = std::move(avatar);
    // The size is fixed here and not chosen by the caller, so an edit sends the same limit as a
    // creation.
    data["max_count"] = NakamaManager::DefaultGroupSize;
    data["open"] = open;
    return data;
}

// Strict on purpose of the type: the JSON boolean true alone counts as success. A missing
// "status", the text "true" or the number 1 is a refusal.
bool StatusTrue(const json& reply) {
    auto status = reply.find("status");
    return status != reply.end() && status->is_boolean() && status->get<bool>();
}

// The login and the name are taken by value because a coroutine's parameters live in its frame;
// references could dangle while the request is under way.
Task<std::vector<ApiGroup>> ListGroupsNamed(NakamaLogin login, std::string name, int32_t limit) {
    NakamaGroupFilter filter;
    filter.name = std::move(name);
    filter.limit = limit;
    auto listing = login.client->ListGroups(login.session, std::move(filter));
    auto list = co_await std::move(listing);
    co_return std::move(list).ValueOrThrow().groups;
}

// The channel id an edit or a rename checks: the one given, else the joined group chat's.
std::string ChannelIdOf(const NakamaManager& nakama, const std::string& given) {
    // Both callers test the result for emptiness only; the id is not part of the payload they
    // send.
    if (!given.empty()) return given;
    return nakama.groupChatChannel ? nakama.groupChatChannel->id : std::string();
}

// After a confirmed change: the group read again and, when asked, its chat joined again.
Task<void> Refresh(Weak me, bool joinChat) {
    // The strong reference serves to start the call and is dropped before the wait, so it does not
    // keep the manager alive during the request. After the wait the weak reference has to be
    // locked again and may give nothing.
    auto self = me.lock();
    if (!self) co_return;
    auto reading = self->HasGroup();
    self.reset();
    const bool inGroup = co_await std::move(reading);
    self = me.lock();
    // The group is looked at again here because HasGroup has just rewritten it, and other code may
    // have cleared it during the wait.
    if (!joinChat || !inGroup || !self || !self->group) co_return;
    // JoinGroupChat takes the group by value, so its coroutine keeps its own copy if the member is
    // replaced later.
    auto joining = self->JoinGroupChat(*self->group);
    self.reset();
    (void)co_await std::move(joining);
}

// A procedure called with its payload and its reply written to the log.
Task<json> CallLogged(Weak me, std::string id, json payload, std::string what) {
    auto self = me.lock();
    // A vanished manager is reported as a cancellation, which the callers pass on and do not turn
    // into a status.
    if (!self) throw TaskCanceledError();
    // The payload must be dumped before the next statement moves it away.
    GlobalLogger::Log(what + " " + payload.dump());
    auto calling = self->CallRpc(std::move(id), std::move(payload));
    self.reset();
    json reply = co_await std::move(calling);
    GlobalLogger::Log(what + " rpc : " + reply.dump());
    co_return reply;
}

}  // namespace

// The order of the pair is a contract: first the creation price, second the rename price.
// GetGroupConfig stores them by position.
std::pair<std::optional<CurrencyData>, std::optional<CurrencyData>> NakamaManager::ProcessGroupJson(const json& config) {
    return {PriceOf(config, "create_group"), PriceOf(config, "change_group_name")};
}

Task<std::string> NakamaManager::GetGroupConfigJson() {
    // The local shared pointer keeps this socket alive through the wait, even if the manager
    // replaces its own meanwhile.
    std::shared_ptr<NakamaSocket> calling = socket;
    if (!calling || !calling->IsConnected()) throw NakamaException(NakamaError::Disconnected("the socket is not connected"));
    auto reply = co_await calling->Rpc(BackendRPCId::RPCIdGetGroupConfig, "");
    co_return std::move(reply).ValueOrThrow().payload;
}

Task<void> NakamaManager::GetGroupConfig() {
    // The weak reference is taken before the first wait, and after it the members are reached only
    // through a successful lock.
    Weak me = weak_from_this();
    auto reading = GetGroupConfigJson();
    const std::string text = co_await std::move(reading);
    const json config = ServerJson::ParseObject(text, "group_config_get");
    // Parsing and both price lookups finish before a field is written, so a malformed
    // configuration throws here and leaves both former prices in place.
    auto prices = ProcessGroupJson(config);
    auto self = me.lock();
    if (!self) co_return;
    // A price missing from the configuration arrives as nullopt and clears the one held before.
    self->CreateGroupCurrencyData = prices.first;
    self->ChangeGroupNameCurrencyData = prices.second;
}

// One hit is enough for true. A failed listing throws instead of returning false, so a caller
// cannot take a failed check for a free name.
Task<bool> NakamaManager::GroupNameExists(std::string name) {
    auto living = RequireLiveLogin(*this, "GroupNameExists");
    const NakamaLogin login = co_await std::move(living);
    auto listing = ListGroupsNamed(login, std::move(name), 80);
    const auto groups = co_await std::move(listing);
    co_return !groups.empty();
}

// More than a query: it also rewrites the manager's group from the server's list. The first entry
// that is a real membership wins; with states 3 and 2 in that order, the first is skipped and the
// second group is kept.
Task<bool> NakamaManager::HasGroup() {
    Weak me = weak_from_this();
    auto living = RequireLiveLogin(*this, "HasGroup");
    const NakamaLogin login = co_await std::move(living);
    auto listing = login.client->ListUserGroups(login.session, login.session.UserId(), std::nullopt, 80);
    const UserGroupList list = (co_await std::move(listing)).ValueOrThrow();
    auto self = me.lock();
    // False here means that the manager is gone, not that the player has no group.
    if (!self) co_return false;
    for (const auto& entry : list.userGroups) {
        // Nakama numbers the states from the highest rank down: superadmin 0, admin 1, member 2,
        // join request 3. Comparing with Member therefore keeps all three kinds of membership.
        if (entry.state > static_cast<int32_t>(GroupUserState::Member)) continue;  // a join request
        self->group = entry.group;
        co_return true;
    }
    // Reached only after a successful listing. A failed request throws earlier and leaves the
    // known group untouched.
    self->group.reset();
    co_return false;
}

Task<Channel> NakamaManager::JoinGroupChat(ApiGroup joined) {
    std::shared_ptr<NakamaSocket> joining = socket;
    if (!joining) throw NakamaException(NakamaError::Disconnected("no socket"));
    Weak me = weak_from_this();
    auto reply = co_await joining->JoinChat(joined.id, ChannelType::Group, true, false);
    Channel channel = std::move(reply).ValueOrThrow();
    // A refused join has thrown by now, so the former channel stays. If the manager is gone,
    // storing is skipped but the caller still gets the channel.
    if (auto self = me.lock()) self->groupChatChannel = channel;
    GlobalLogger::Log("JoinGroupChat: " + channel.id);
    co_return channel;
}

// Runs its checks in order (session, live login, free name, no membership) and sends the creation
// only when all pass. Exceptions from the checks, such as a failed name listing, go to the caller;
// the creation call's own failures become a status.
Task<GroupSettingOpsStatus> NakamaManager::CreateGroup(std::string name, std::string description,
                                                       std::string groupLocation, bool open, std::string avatar) {
    if (!session) co_return GroupSettingOpsStatus::SessionNull;
    Weak me = weak_from_this();
    auto living = RequireLiveLogin(*this, "CreateGroup");
    const NakamaLogin login = co_await std::move(living);
    // The name is copied, not moved, because the payload needs it later. A limit of 1 is enough,
    // since only emptiness is tested.
    auto naming = ListGroupsNamed(login, name, 1);
    if (!(co_await std::move(naming)).empty()) co_return GroupSettingOpsStatus::NameConflict;
    auto self = me.lock();
    if (!self) co_return GroupSettingOpsStatus::NakamaRPCError;
    // When this finds a membership it also stores that group, so the manager knows it after
    // AlreadyHasGroup is returned.
    auto reading = self->HasGroup();
    self.reset();
    if (co_await std::move(reading)) co_return GroupSettingOpsStatus::AlreadyHasGroup;
    json payload = GroupData(std::move(name), std::move(groupLocation), std::move(description), std::move(avatar), open);
    json reply;
    try {
        auto calling = CallLogged(me, BackendRPCId::RPCIdGroupCreate, std::move(payload), "CreateGroup");
        reply = co_await std::move(calling);
    } catch (const TaskCanceledError&) {
        // Cancellation goes on to the caller and is not reported as a failed call.
        throw;
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("CreateGroup failed: ") + e.what());
        co_return GroupSettingOpsStatus::NakamaRPCError;
    }
    if (!StatusTrue(reply)) {
        // Both fields are type-checked before reading, so an odd reply cannot throw here. A
        // missing or non-integer code is logged as 404, a missing message as an empty text.
        const auto code = reply.contains("code") && reply["code"].is_number_integer() ? reply["code"].get<int>() : 404;
        const auto message = reply.contains("message") && reply["message"].is_string() ? reply["message"].get<std::string>()
                                                                                         : std::string();
        GlobalLogger::LogWarning("CreateGroup rpc Error : code " + RequestHandler::StatusCodeName(code) + ", message " +
                                 message);
        // In this method ErrorInRPC means the server answered without confirming, while
        // NakamaRPCError means the call itself failed or the manager was gone.
        co_return GroupSettingOpsStatus::ErrorInRPC;
    }
    // The server made the group: a failed refresh or chat join does not undo that, and the
    // next HasGroup finds it and the chat is joined then.
    try {
        co_await Refresh(me, true);
    } catch (const TaskCanceledError&) {
        throw;
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("CreateGroup: the group was made, its chat not joined: ") + e.what());
    }
    co_return GroupSettingOpsStatus::Success;
}

Task<GroupSettingOpsStatus> NakamaManager::UpdateGroup(std::string name, std::string description,
                                                       std::string groupLocation, bool open, std::string avatar,
                                                       std::string groupChannelID) {
    if (!session) co_return GroupSettingOpsStatus::SessionNull;
    // Without a channel id, given or joined, or without a known group, nothing is sent.
    if (ChannelIdOf(*this, groupChannelID).empty() || !group) co_return GroupSettingOpsStatus::ErrorInRPC;
    Weak me = weak_from_this();
    // Everything needed from the members is copied into the payload before the first wait; from
    // then on the coroutine works through the weak reference.
    json payload;
    payload["id"] = group->id;
    // The settings are nested under "group_data" beside the id, whereas CreateGroup sends them at
    // the top level.
    payload["group_data"] =
        GroupData(std::move(name), std::move(groupLocation), std::move(description), std::move(avatar), open);
    try {
        auto calling = CallLogged(me, BackendRPCId::RPCIdGroupUpdate, std::move(payload), "UpdateGroup");
        const json reply = co_await std::move(calling);
        if (!StatusTrue(reply)) co_return GroupSettingOpsStatus::NakamaRPCError;
        // This refresh lies inside the try block, so NakamaRPCError can also mean that the server
        // confirmed the edit and the reading or chat join after it failed.
        co_await Refresh(me, true);
    } catch (const TaskCanceledError&) {
        throw;
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("UpdateGroup failed: ") + e.what());
        co_return GroupSettingOpsStatus::NakamaRPCError;
    }
    co_return GroupSettingOpsStatus::Success;
}

// Follows the same course as UpdateGroup, but sends just the name and the open flag beside the id,
// at the top level.
Task<GroupSettingOpsStatus> NakamaManager::ChangeGroupName(std::string name, bool open, std::string groupChannelID) {
    if (!session) co_return GroupSettingOpsStatus::SessionNull;
    if (ChannelIdOf(*this, groupChannelID).empty() || !group) co_return GroupSettingOpsStatus::ErrorInRPC;
    Weak me = weak_from_this();
    json payload;
    payload["id"] = group->id;
    payload["name"] = std::move(name);
    payload["open"] = open;
    try {
        auto calling = CallLogged(me, BackendRPCId::RPCIdGroupChangeName, std::move(payload), "ChangeGroupName");
        const json reply = co_await std::move(calling);
        if (!StatusTrue(reply)) co_return GroupSettingOpsStatus::ErrorInRPC;
        // The group is read again so that the manager holds the new name; the chat stays as
        // joined, hence false.
        co_await Refresh(me, false);
    } catch (const TaskCanceledError&) {
        throw;
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("ChangeGroupName failed: ") + e.what());
        co_return GroupSettingOpsStatus::NakamaRPCError;
    }
    co_return GroupSettingOpsStatus::Success;
}
