// NakamaManager's group membership: finding groups, a player's group and role, a group's
// members, joining, settling join requests, roles, removal, leaving and deleting. Lists and
// membership changes go over HTTP with the login session; the membership test of another player
// is a procedure over the socket. The server applies its own rules on top of the few checks here.
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "framework/analytics/BIManager.h"
#include "framework/core/GlobalLogger.h"
#include "groups/GroupJoinRequestData.h"
#include "sdk/nakama/NakamaClient.h"
#include "server/BackendRPCId.h"
#include "server/NakamaLogin.h"
#include "server/NakamaManager.h"

namespace {

using json = nlohmann::ordered_json;
using Weak = std::weak_ptr<NakamaManager>;
using GroupAnswer = std::pair<bool, std::optional<std::string>>;

constexpr int32_t kSearchLimit = 30;
constexpr int32_t kSuggestionLimit = 30;
// The listings make one call and follow no cursor, so members past the first 100 are missing from
// every result built on them, the role lookup included.
constexpr int32_t kMemberListLimit = 100;

// The reply of "group_user_has_group" read: (false, none) unless "status" is true; then
// "message" "true" or "false", or the group's JSON (text, or an object given as its text).
GroupAnswer ReadHasGroupReply(const json& reply) {
    // A missing or non-boolean status reads as no group, and so does a reply that is not an
    // object, because find then returns end.
    auto status = reply.find("status");
    if (status == reply.end() || !status->is_boolean() || !status->get<bool>()) return {false, std::nullopt};
    std::string message = "false";
    if (auto found = reply.find("message"); found != reply.end()) {
        // A JSON true dumps to the text true, so a boolean and its string form take the same
        // branches below.
        message = found->is_string() ? found->get<std::string>() : found->dump();
    }
    if (message == "true") return {true, std::nullopt};
    if (message == "false") return {false, std::nullopt};
    // Any other text counts as membership and is handed on unparsed: an object {"id":"g1"} gives
    // true with exactly that text.
    return {true, std::move(message)};
}

// The procedure's answer; its failure reaches the caller.
Task<GroupAnswer> AskUserHasGroup(Weak me, std::string userID) {
    auto self = me.lock();
    // A manager that is gone counts as cancellation, not as a failed call, so callers do not
    // mistake it for an answer.
    if (!self) throw TaskCanceledError();
    json payload;
    payload["user_id"] = std::move(userID);
    auto calling = self->CallRpc(BackendRPCId::RPCIdGroupUserHasGroup, std::move(payload));
    // The strong reference is dropped before the wait, so a slow reply does not keep the manager
    // alive.
    self.reset();
    const json reply = co_await std::move(calling);
    co_return ReadHasGroupReply(reply);
}

// The server's name filter is a LIKE pattern with '\' as its escape: a term holding one of
// those characters would match other names than it says.
bool HasPatternCharacters(const std::string& term) { return term.find_first_of("%_\\") != std::string::npos; }

// The login is taken by value so that the coroutine holds its own client and session across the
// wait. An error result is thrown by ValueOrThrow and reaches the caller.
Task<std::vector<ApiGroup>> ListGroups(NakamaLogin login, NakamaGroupFilter filter) {
    auto listing = login.client->ListGroups(login.session, std::move(filter));
    auto list = co_await std::move(listing);
    co_return std::move(list).ValueOrThrow().groups;
}

Task<std::vector<GroupUser>> ListMembers(NakamaLogin login, std::string groupId, GroupMemberStatus status) {
    // None leaves the state unset, which asks for members in every state, pending join requests
    // included; any other status is sent as its number.
    std::optional<int32_t> state;
    if (status != GroupMemberStatus::None) state = static_cast<int32_t>(status);
    auto listing = login.client->ListGroupUsers(login.session, std::move(groupId), state, kMemberListLimit);
    auto list = co_await std::move(listing);
    co_return std::move(list).ValueOrThrow().groupUsers;
}

// The current group's id; without one the operation fails before anything is sent.
std::string CurrentGroupId(const NakamaManager& nakama, const char* what) {
    // Throwing, rather than returning an empty id, stops the caller's request from being built at
    // all.
    if (!nakama.group) {
        GlobalLogger::LogError(std::string(what) + ": the player has no group");
        throw std::runtime_error(std::string(what) + ": the player has no group");
    }
    return nakama.group->id;
}

// Level 0 stands in while the player's own data is not loaded.
std::string LevelText(const NakamaManager& nakama) {
    return std::to_string(nakama.selfNakamaUserData ? nakama.selfNakamaUserData->Level : 0);
}

void SendJoinEvent(const NakamaManager& nakama, const char* name) {
    if (nakama.biManager) nakama.biManager->GameAnalyticsDesign("Group", "Join", name, "", LevelText(nakama));
}

}  // namespace

// The forgiving form of the membership question: a failed call is logged and answered as no group.
// Use AskUserHasGroup where unknown must not pass for no, as accepting a join request does.
Task<std::pair<bool, std::optional<std::string>>> NakamaManager::UserHasAnyGroup(std::string userID) {
    try {
        co_return co_await AskUserHasGroup(weak_from_this(), std::move(userID));
    } catch (const TaskCanceledError&) {
        // Cancellation is caught first and passed on; otherwise a cancelled task could end
        // normally with a no-group answer.
        throw;
    } catch (const std::exception& e) {
        GlobalLogger::LogWarning(std::string("UserHasAnyGroup failed: ") + e.what());
    }
    co_return GroupAnswer{false, std::nullopt};
}

Task<std::vector<ApiGroup>> NakamaManager::SearchForGroups(std::string searchTerm) {
    // Such a term gives an empty list before any login or request, so the caller sees it as a
    // search without matches.
    if (HasPatternCharacters(searchTerm)) {
        GlobalLogger::LogWarning("SearchForGroups: a term with '%', '_' or '\\' is not searched");
        co_return std::vector<ApiGroup>{};
    }
    NakamaGroupFilter filter;
    // The wildcards on both sides match the term anywhere in a name: "ab" becomes "%ab%" and finds
    // "cabin".
    filter.name = "%" + searchTerm + "%";
    filter.limit = kSearchLimit;
    auto living = RequireLiveLogin(*this, "SearchForGroups");
    const NakamaLogin login = co_await std::move(living);
    co_return co_await ListGroups(login, std::move(filter));
}

Task<std::vector<ApiGroup>> NakamaManager::GetRandomGroups() {
    // Without a session the suggestions are simply empty, while the search goes on to require a
    // login.
    if (!session) co_return std::vector<ApiGroup>{};
    NakamaGroupFilter filter;
    filter.limit = kSuggestionLimit;
    // One below the default size, so a group filled to that size does not match the filter.
    filter.members = DefaultGroupSize - 1;
    auto living = RequireLiveLogin(*this, "GetRandomGroups");
    const NakamaLogin login = co_await std::move(living);
    auto listing = ListGroups(login, std::move(filter));
    std::vector<ApiGroup> groups = co_await std::move(listing);
    // Ascending and stable, then reversed whole: largest first, and equal counts come in the
    // reverse of the server's order.
    std::stable_sort(groups.begin(), groups.end(),
                     [](const ApiGroup& a, const ApiGroup& b) { return a.edgeCount < b.edgeCount; });
    // For example, A with 3, B with 5 and C with 3 sort to A, C, B and end as B, C, A.
    std::reverse(groups.begin(), groups.end());
    co_return groups;
}

Task<std::vector<GroupUser>> NakamaManager::GetGroupMembersList(std::string groupId, GroupMemberStatus status) {
    auto living = RequireLiveLogin(*this, "GetGroupMembersList");
    const NakamaLogin login = co_await std::move(living);
    co_return co_await ListMembers(login, std::move(groupId), status);
}

// Only the id of the listed group is used; its other fields may be out of date without harm.
Task<std::vector<GroupUser>> NakamaManager::GetGroupMembersList(ApiGroup listed, GroupMemberStatus status) {
    auto living = RequireLiveLogin(*this, "GetGroupMembersList");
    const NakamaLogin login = co_await std::move(living);
    co_return co_await ListMembers(login, std::move(listed.id), status);
}

Task<GroupMemberStatus> NakamaManager::GetSelfGroupMemberStatus() {
    if (!group) co_return GroupMemberStatus::None;
    // Both ids are copied before the first wait, so the lookup stays with the player and group it
    // began with even if the manager's fields change meanwhile.
    const std::string self = NakamaUserId;
    const std::string groupId = group->id;
    auto living = RequireLiveLogin(*this, "GetSelfGroupMemberStatus");
    const NakamaLogin login = co_await std::move(living);
    auto listing = ListMembers(login, groupId, GroupMemberStatus::None);
    const auto members = co_await std::move(listing);
    for (const auto& member : members) {
        // The clamp keeps the cast within 0 to 4: a state of 7 would read as 4 and -1 as 0. A
        // player whose own request is still pending is found here too, with that status.
        if (member.user.id == self) co_return static_cast<GroupMemberStatus>(std::clamp(member.state, 0, 4));
    }
    co_return GroupMemberStatus::None;
}

Task<std::vector<std::string>> NakamaManager::GetOnlineGroupUsers(ApiGroup listed) {
    auto living = RequireLiveLogin(*this, "GetOnlineGroupUsers");
    const NakamaLogin login = co_await std::move(living);
    auto listing = ListMembers(login, std::move(listed.id), GroupMemberStatus::None);
    const auto members = co_await std::move(listing);
    std::vector<std::string> names;
    for (const auto& member : members) {
        // The unfiltered list also holds players who have only asked to join, and they must not be
        // shown as online members.
        if (member.state == static_cast<int32_t>(GroupMemberStatus::JoinRequest)) continue;
        if (member.user.online) names.push_back(member.user.username);
    }
    co_return names;
}

Task<bool> NakamaManager::AcceptJoinRequestToGroup(std::string userID) {
    auto living = RequireLiveLogin(*this, "AcceptJoinRequestToGroup");
    const NakamaLogin login = co_await std::move(living);
    // Read after the login wait, so it is the group held at that moment; having none throws.
    const std::string groupId = CurrentGroupId(*this, "AcceptJoinRequestToGroup");
    // A check that fails throws here: adding a player whose membership is unknown could take
    // them from another group's count.
    auto asking = AskUserHasGroup(weak_from_this(), userID);
    const GroupAnswer answer = co_await std::move(asking);
    // False means that the player already belongs to a group. A failed check or a failed add
    // throws instead, so the caller can tell the two apart.
    if (answer.first) co_return false;
    auto adding = login.client->AddGroupUsers(login.session, groupId, {std::move(userID)});
    (co_await std::move(adding)).ValueOrThrow();
    co_return true;
}

Task<bool> NakamaManager::PromotePlayer(std::string userID) {
    auto living = RequireLiveLogin(*this, "PromotePlayer");
    const NakamaLogin login = co_await std::move(living);
    const std::string groupId = CurrentGroupId(*this, "PromotePlayer");
    auto listing = ListMembers(login, groupId, GroupMemberStatus::Admin);
    const auto deputies = co_await std::move(listing);
    // At the limit the answer is false and no promotion is sent. The count comes from a fresh
    // listing, not from a stored number.
    if (static_cast<int32_t>(deputies.size()) >= DefaultGroupAdminLimit) co_return false;
    auto promoting = login.client->PromoteGroupUsers(login.session, groupId, {std::move(userID)});
    (co_await std::move(promoting)).ValueOrThrow();
    co_return true;
}

Task<bool> NakamaManager::DemotePlayer(std::string userID) {
    auto living = RequireLiveLogin(*this, "DemotePlayer");
    const NakamaLogin login = co_await std::move(living);
    // The group id is worked out while the arguments are built, so a player without a group causes
    // a throw before the request exists.
    auto demoting = login.client->DemoteGroupUsers(login.session, CurrentGroupId(*this, "DemotePlayer"), {std::move(userID)});
    (co_await std::move(demoting)).ValueOrThrow();
    co_return true;
}

Task<bool> NakamaManager::KickMember(std::string userID) {
    auto living = RequireLiveLogin(*this, "KickMember");
    const NakamaLogin login = co_await std::move(living);
    auto kicking = login.client->KickGroupUsers(login.session, CurrentGroupId(*this, "KickMember"), {std::move(userID)});
    (co_await std::move(kicking)).ValueOrThrow();
    // True is the only value returned: a refusal by the server leaves through ValueOrThrow as an
    // exception.
    co_return true;
}

Task<void> NakamaManager::DeleteGroup(std::string groupId) {
    Weak me = weak_from_this();
    auto living = RequireLiveLogin(*this, "DeleteGroup");
    const NakamaLogin login = co_await std::move(living);
    // The removal notice goes out while the group still exists, and an exception from it stops the
    // deletion. The id is copied here because the delete call below still needs it.
    auto notifying = NotifyGroupRemoval(groupId);
    co_await std::move(notifying);
    auto deleting = login.client->DeleteGroup(login.session, std::move(groupId));
    (co_await std::move(deleting)).ValueOrThrow();
    // The local group is cleared only after the server's success, and without comparing ids, so
    // the id passed in should be that of the player's current group.
    if (auto self = me.lock()) self->group.reset();
}

Task<void> NakamaManager::LeaveGroup(std::string groupId) {
    Weak me = weak_from_this();
    auto living = RequireLiveLogin(*this, "LeaveGroup");
    const NakamaLogin login = co_await std::move(living);
    auto leaving = login.client->LeaveGroup(login.session, std::move(groupId));
    (co_await std::move(leaving)).ValueOrThrow();
    // A failed leave throws above and keeps the local group; if the manager has gone meanwhile,
    // there is nothing to clear.
    if (auto self = me.lock()) self->group.reset();
}

// Ends in one of three ways: a player already in a group gets that group back, not the target; an
// open target is joined and returned; a closed one is sent a join request and gives nullopt.
// Nullopt also comes back when the manager goes during a wait.
Task<std::optional<ApiGroup>> NakamaManager::JoinGroup(ApiGroup target) {
    Weak me = weak_from_this();
    auto reading = HasGroup();
    const bool inGroup = co_await std::move(reading);
    auto self = me.lock();
    if (!self) co_return std::nullopt;
    if (inGroup) co_return self->group;
    if (target.open) {
        auto living = RequireLiveLogin(*self, "JoinGroup");
        const NakamaLogin login = co_await std::move(living);
        // The manager was held through the login wait because that call works on it; from here the
        // copied login is enough.
        self.reset();
        auto joining = login.client->JoinGroup(login.session, target.id);
        (co_await std::move(joining)).ValueOrThrow();
        self = me.lock();
        if (!self) co_return std::nullopt;
        // Set only once the server took the player in, so a refused join leaves no group behind.
        self->group = target;
        // The chat is joined after the group is set, and its channel is not needed here. If this
        // throws, the group stays set but no join event is sent.
        auto chatting = self->JoinGroupChat(target);
        self.reset();
        (void)co_await std::move(chatting);
        self = me.lock();
        if (!self) co_return std::nullopt;
        SendJoinEvent(*self, "OpenGroupJoin");
        co_return self->group;
    }
    // This event counts the asking, not the delivery: it is sent before the request, whose failure
    // is only logged by SendGroupJoinRequest.
    SendJoinEvent(*self, "JoinRequestSent");
    const NakamaUserData profile = self->selfNakamaUserData ? *self->selfNakamaUserData : NakamaUserData();
    const GroupJoinRequestData request(profile, self->NakamaUserId);
    // The task is created while the manager is still held, then the reference is dropped before
    // waiting.
    auto requesting = self->SendGroupJoinRequest(target.id, GroupJoinRequestData::kTypeName, json(request).dump());
    self.reset();
    co_await std::move(requesting);
    // The player is not a member yet, so the local group stays unset until the request is settled.
    co_return std::nullopt;
}
