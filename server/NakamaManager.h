#pragma once
// The game's facade over the game server. This header holds, for now, the records and the
// cached server data that the app framework reads; the connection, the calls and each
// subsystem's operations join it in their own sections.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "board/PlayerID.h"
#include "economy/EconomyCategoryType.h"
#include "economy/StoreItem.h"
#include "engine/Cancellation.h"
#include "engine/Task.h"
#include "framework/IService.h"
#include "match/ArenaItem.h"
#include "match/MMRData.h"
#include "match/MatchJoinAttemptErrorType.h"
#include "match/MatchOpCodes.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "server/NakamaManagerRecords.h"
#include "server/NakamaUserData.h"
#include "server/Wallet.h"
#include "social/FriendStatus.h"

class NakamaSocket;

class NakamaManager : public IService {
public:
    // ---- Records kept in the stored settings --------------------------------------------------

    // The match last joined, and the session tokens (server/NakamaManagerRecords.h).
    using MatchData = NakamaManagerMatchData;
    using Session = NakamaManagerSession;

    // ---- Connection and player ----------------------------------------------------------------
    bool IsConnected = false;
    std::shared_ptr<NakamaSocket> socket;  // the real-time socket; none until the login opens it
    std::string NakamaUserId;
    std::shared_ptr<NakamaUserData> selfNakamaUserData;  // none until the login read the account
    std::shared_ptr<::Wallet> Wallet = std::make_shared<::Wallet>();

    // ---- Game configuration -------------------------------------------------------------------
    std::string AlertMessage;
    std::string DeepLinkBaseUrl;
    bool IsPingActive = false;

    // ---- Economy ------------------------------------------------------------------------------
    std::map<EconomyCategoryType, StoreList> economyDictionary;

    // ---- Progression --------------------------------------------------------------------------
    // Level to (XP at that level, XP at the next level).
    std::map<int32_t, std::pair<int64_t, int64_t>> levelXPDictionary;

    // ---- Presence (social/) ----------------------------------------------------------------
    // Sends the status's member name as the player's socket status, only while the socket is
    // connected and only when it differs from the last one set; otherwise does nothing. A failed
    // send ends the task with NakamaException.
    [[nodiscard]] Task<void> UpdateSelfStatus(FriendStatus status);
    std::optional<FriendStatus> lastSelfStatus;

    // ---- Online match (match/) -----------------------------------------------------------------
    // Arenas, by name; replaced as a whole by each fetch.
    std::map<std::string, ArenaItem> arenaItemDictionary;
    // Fetches the arena list and replaces arenaItemDictionary. A failed call or an unreadable
    // list (ArenaDataError) reaches the caller and leaves the cache as it was.
    [[nodiscard]] Task<void> GetArenaTypeItems();
    [[nodiscard]] Task<std::string> GetArenaTypeListJson();
    [[nodiscard]] static std::map<std::string, ArenaItem> ProcessArenaJson(const std::string& jsonConfig);

    // Matchmaking with its rating. Placing a ticket is fire and forget: failures are logged.
    std::optional<ArenaMMRData> ArenaMmrData;
    PlayerTier playerTier = PlayerTier::Newbie;
    MatchDifficulty matchDifficulty = MatchDifficulty::Novice;
    std::optional<MatchmakerTicket> matchmakerTicket;
    std::optional<PartyMatchmakerTicket> partyMatchmakerTicket;
    // Cancels the pending switch from a rated ticket to a plain one.
    std::shared_ptr<CancellationSource> matchMakingDelayCancellationToken;
    void AddToMatchMaker(const ArenaItem& arena);
    void AddToMatchMakerParty(const ArenaItem& arena, const std::string& partyId);
    [[nodiscard]] Task<void> AddToNormalMatchMaker(ArenaItem arena);
    [[nodiscard]] Task<void> CancelMatchMaking(ArenaItem arena, int32_t delaySeconds);
    // Both never fail: the ticket is dropped here whatever the server says.
    [[nodiscard]] Task<void> RemoveMatchMaker();
    [[nodiscard]] Task<void> RemoveMatchMakerParty();
    [[nodiscard]] Task<void> GetMmrDataConfig();
    [[nodiscard]] Task<std::string> GetMmrDataConfigJson();
    [[nodiscard]] Task<std::vector<int32_t>> GetMmrWinRate(std::string arenaName);
    void SocketOnReceivedMatchmakerMatched(const MatchmakerMatched& matched);
    // The party members whose ids a party ticket carries in a four-seat arena (the party's own
    // section fills it while a party exists).
    std::vector<std::string> currentPartyUserIds;

    // Joining, leaving and rejoining. currentMatch is the joined match, none when not in one.
    std::optional<Match> currentMatch;
    // Subscribes the socket's matchmaker and match events; once after every socket connection.
    void InitializeMatchEvents();
    void SocketOnReceivedMatchPresence(const MatchPresenceEvent& presence);
    void SocketOnReceivedMatchState(const ::MatchData& state);
    // Joins and stores the match as the last one; a refused or failed join throws
    // NakamaException and changes nothing. Returns at once while a match is joined.
    [[nodiscard]] Task<void> JoinMatch(std::string matchId);
    [[nodiscard]] Task<void> JoinMatch(MatchmakerMatched matched);
    [[nodiscard]] Task<void> LeaveMatch();
    // Fire and forget, only while a match is joined; the records a client sends.
    template <typename Message>
    void SendMatchState(MatchOpCodes opCode, const Message& message);
    void SendMatchState(MatchOpCodes opCode);  // an empty body
    // Joins and leaves the stored last match: OK with it, InsufficientHealth when the server
    // refuses a player without hearts, MatchClosed for every other failure. Never fails.
    [[nodiscard]] Task<std::pair<MatchJoinAttemptErrorType, std::optional<MatchData>>> TryRejoinMatch();
    // Alive as long as the facade: the match sections' coroutines and socket handlers test it
    // after every wait, as the facade may go while a reply is on its way.
    std::shared_ptr<int> matchLife = std::make_shared<int>(0);

    // Closes the socket (without its closed handling) and forgets the connection.
    void Shutdown() override;

    ~NakamaManager() override;
};
