#pragma once
// The game server's HTTP API. Each operation starts a request at once and gives a task that
// finishes on the main loop with the typed reply or a NakamaError: a refusal by the server
// (kind Server, with its HTTP status, code and message), or no usable answer (Transport,
// Timeout, Decode). Nothing retries. Authenticate and refresh use the server key; every other
// call uses the session passed to it. A failure is also logged, with what the server said but
// never a key, token or password.
//
// The client may be destroyed while calls are running: they finish with a Transport error.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Task.h"
#include "sdk/nakama/HttpTransport.h"
#include "sdk/nakama/NakamaApiTypes.h"
#include "sdk/nakama/NakamaConnectionSettings.h"
#include "sdk/nakama/NakamaResult.h"
#include "sdk/nakama/NakamaSession.h"

class NakamaClient {
public:
    using Vars = std::map<std::string, std::string>;
    using Ids = std::vector<std::string>;

    // Sends on `loop`'s network pump (the current loop when null).
    explicit NakamaClient(NakamaConnectionSettings settings = {}, MainLoop* loop = nullptr);
    ~NakamaClient();
    NakamaClient(const NakamaClient&) = delete;
    NakamaClient& operator=(const NakamaClient&) = delete;

    [[nodiscard]] const NakamaConnectionSettings& Settings() const { return settings; }

    // --- sessions. The session tells whether the account was just created (Created()).
    [[nodiscard]] Task<NakamaResult<NakamaSession>> AuthenticateDevice(std::string deviceId, bool create = true,
                                                                      std::string username = {}, Vars vars = {});
    [[nodiscard]] Task<NakamaResult<NakamaSession>> AuthenticateEmail(std::string email, std::string password,
                                                                     bool create = true, std::string username = {},
                                                                     Vars vars = {});
    // A new session from the session's refresh token; `vars` replace the token's vars.
    [[nodiscard]] Task<NakamaResult<NakamaSession>> SessionRefresh(const NakamaSession& session, Vars vars = {});
    [[nodiscard]] Task<NakamaResult<>> SessionLogout(const NakamaSession& session);

    // --- account and users
    [[nodiscard]] Task<NakamaResult<NakamaAccount>> GetAccount(const NakamaSession& session);
    [[nodiscard]] Task<NakamaResult<>> UpdateAccount(const NakamaSession& session, NakamaAccountUpdate update);
    [[nodiscard]] Task<NakamaResult<>> LinkEmail(const NakamaSession& session, std::string email, std::string password);
    // The union of the users found by id, username and Facebook id; unknown ones are left out.
    [[nodiscard]] Task<NakamaResult<std::vector<NakamaUser>>> GetUsers(const NakamaSession& session, Ids ids,
                                                                      Ids usernames = {}, Ids facebookIds = {});

    // --- storage. Objects that are missing or not readable are left out of a read.
    [[nodiscard]] Task<NakamaResult<std::vector<StorageObject>>> ReadStorageObjects(const NakamaSession& session,
                                                                                   std::vector<StorageObjectId> ids);
    [[nodiscard]] Task<NakamaResult<std::vector<StorageObjectAck>>> WriteStorageObjects(
        const NakamaSession& session, std::vector<StorageObjectWrite> objects);

    // --- friends
    [[nodiscard]] Task<NakamaResult<FriendList>> ListFriends(const NakamaSession& session,
                                                            std::optional<int32_t> state = {},
                                                            std::optional<int32_t> limit = {}, std::string cursor = {});
    [[nodiscard]] Task<NakamaResult<>> AddFriends(const NakamaSession& session, Ids ids, Ids usernames = {});
    [[nodiscard]] Task<NakamaResult<>> DeleteFriends(const NakamaSession& session, Ids ids, Ids usernames = {});

    // --- groups
    [[nodiscard]] Task<NakamaResult<ApiGroup>> CreateGroup(const NakamaSession& session, NakamaGroupCreate group);
    [[nodiscard]] Task<NakamaResult<>> UpdateGroup(const NakamaSession& session, std::string groupId,
                                                   NakamaGroupUpdate update);
    [[nodiscard]] Task<NakamaResult<>> DeleteGroup(const NakamaSession& session, std::string groupId);
    [[nodiscard]] Task<NakamaResult<>> JoinGroup(const NakamaSession& session, std::string groupId);
    [[nodiscard]] Task<NakamaResult<>> LeaveGroup(const NakamaSession& session, std::string groupId);
    [[nodiscard]] Task<NakamaResult<GroupList>> ListGroups(const NakamaSession& session, NakamaGroupFilter filter);
    [[nodiscard]] Task<NakamaResult<GroupUserList>> ListGroupUsers(const NakamaSession& session, std::string groupId,
                                                                  std::optional<int32_t> state = {},
                                                                  std::optional<int32_t> limit = {},
                                                                  std::string cursor = {});
    [[nodiscard]] Task<NakamaResult<UserGroupList>> ListUserGroups(const NakamaSession& session, std::string userId,
                                                                  std::optional<int32_t> state = {},
                                                                  std::optional<int32_t> limit = {},
                                                                  std::string cursor = {});
    [[nodiscard]] Task<NakamaResult<>> AddGroupUsers(const NakamaSession& session, std::string groupId, Ids userIds);
    [[nodiscard]] Task<NakamaResult<>> KickGroupUsers(const NakamaSession& session, std::string groupId, Ids userIds);
    [[nodiscard]] Task<NakamaResult<>> PromoteGroupUsers(const NakamaSession& session, std::string groupId,
                                                         Ids userIds);
    [[nodiscard]] Task<NakamaResult<>> DemoteGroupUsers(const NakamaSession& session, std::string groupId,
                                                        Ids userIds);

    // --- chat history and notifications
    [[nodiscard]] Task<NakamaResult<ChannelMessageList>> ListChannelMessages(const NakamaSession& session,
                                                                            std::string channelId,
                                                                            std::optional<int32_t> limit = {},
                                                                            bool forward = false,
                                                                            std::string cursor = {});
    [[nodiscard]] Task<NakamaResult<NotificationList>> ListNotifications(const NakamaSession& session,
                                                                        std::optional<int32_t> limit = {},
                                                                        std::string cacheableCursor = {});
    [[nodiscard]] Task<NakamaResult<>> DeleteNotifications(const NakamaSession& session, Ids notificationIds);

    // --- leaderboards and tournaments
    [[nodiscard]] Task<NakamaResult<LeaderboardRecordList>> ListLeaderboardRecords(
        const NakamaSession& session, std::string leaderboardId, Ids ownerIds = {}, std::optional<int32_t> limit = {},
        std::string cursor = {}, std::optional<int64_t> expiry = {});
    [[nodiscard]] Task<NakamaResult<LeaderboardRecordList>> ListLeaderboardRecordsAroundOwner(
        const NakamaSession& session, std::string leaderboardId, std::string ownerId,
        std::optional<int32_t> limit = {}, std::optional<int64_t> expiry = {}, std::string cursor = {});
    [[nodiscard]] Task<NakamaResult<LeaderboardRecordList>> ListTournamentRecords(
        const NakamaSession& session, std::string tournamentId, Ids ownerIds = {}, std::optional<int32_t> limit = {},
        std::string cursor = {}, std::optional<int64_t> expiry = {});
    [[nodiscard]] Task<NakamaResult<LeaderboardRecordList>> ListTournamentRecordsAroundOwner(
        const NakamaSession& session, std::string tournamentId, std::string ownerId,
        std::optional<int32_t> limit = {}, std::optional<int64_t> expiry = {}, std::string cursor = {});
    [[nodiscard]] Task<NakamaResult<>> JoinTournament(const NakamaSession& session, std::string tournamentId);

    // --- a remote procedure over HTTP; the payload is any text (usually JSON).
    [[nodiscard]] Task<NakamaResult<NakamaRpc>> Rpc(const NakamaSession& session, std::string id, std::string payload);

    struct Call;

private:
    Task<HttpResponse> Start(const Call& call);
    Task<NakamaResult<LeaderboardRecordList>> ListRecords(const NakamaSession& session, std::string path, Ids ownerIds,
                                                          std::optional<int32_t> limit, std::string cursor,
                                                          std::optional<int64_t> expiry);

    NakamaConnectionSettings settings;
    std::unique_ptr<HttpTransport> transport;
};
