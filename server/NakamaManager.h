#pragma once
// The game's one facade over the game server: the client, the login session, the real-time
// socket, the connection flags and every feature's cached server data. Everything finds it in
// ServiceLocator; each subsystem defines its own section's members in its own folder.
//
// Sections
//   Connection core ........... server/NakamaManagerConnection.cpp
//   Remote calls .............. server/NakamaManagerCalls.cpp
//   Wallet, player data reads . server/NakamaManagerPlayerData.cpp
//   Account flags, display name server/NakamaManagerAccount.cpp
//   E-mail codes, account link  server/NakamaManagerEmail.cpp
//   Game configuration ........ server/NakamaManagerGameConfig.cpp (the bulk fetch's later
//                               steps: server/NakamaManagerFetchPlaceholders.cpp until they land)
//   Developer announcements ... server/NakamaManagerDeveloperAnnouncements.cpp
//   Online match .............. match/NakamaManagerMatch*.cpp, match/NakamaManagerArenas.cpp
//   Party ..................... party/NakamaManagerParty*.cpp
//   Economy ................... economy/
//   Progression ............... progression/
//   Friends, chat, presence ... social/ (friends in social/NakamaManagerFriends.cpp, presence in
//                               social/NakamaManagerPresence.cpp)
//
// Coroutines of this object hold it weakly: a reset of the services may drop it while a call
// is under way, and the call then ends without touching it.
#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "board/OfflineGameBotIntelligenceData.h"
#include "economy/EconomyCategoryType.h"
#include "economy/InventoryItem.h"
#include "economy/StoreItem.h"
#include "engine/Cancellation.h"
#include "engine/Task.h"
#include "framework/DeveloperAnnouncementRules.h"
#include "framework/IService.h"
#include "framework/OrderedDictionary.h"
#include "match/ArenaItem.h"
#include "match/MMRData.h"
#include "match/MatchJoinAttemptErrorType.h"
#include "match/MatchOpCodes.h"
#include "party/JoinPartyStatus.h"
#include "party/PartyInvitationPayload.h"
#include "party/PartyInviteData.h"
#include "party/PartyLobbyStates.h"
#include "party/PartyOpCodes.h"
#include "party/PartyPlayer.h"
#include "sdk/nakama/NakamaApiTypes.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "sdk/nakama/NakamaSession.h"
#include "server/ConnectCompleteStatus.h"
#include "server/DateTime.h"
#include "server/EmailVerificationData.h"
#include "server/NakamaConnectionData.h"
#include "server/NakamaManagerRecords.h"
#include "server/NakamaUserData.h"
#include "server/StatusTriple.h"
#include "server/Stopwatch.h"
#include "server/Wallet.h"
#include "social/FriendStatus.h"

class BIManager;
class EventBroker;
class GameConfigurationManager;
class NakamaClient;
class NakamaSocket;
struct MatchmakerData;
struct NakamaSocketClosed;

class NakamaManager : public IService, public std::enable_shared_from_this<NakamaManager> {
public:
    NakamaManager();
    ~NakamaManager() override;
    NakamaManager(const NakamaManager&) = delete;
    NakamaManager& operator=(const NakamaManager&) = delete;

    // ---- Records kept in the stored settings --------------------------------------------------

    // The match last joined, and the session tokens (server/NakamaManagerRecords.h); the
    // session is stored encrypted and never logged.
    using MatchData = NakamaManagerMatchData;
    using Session = NakamaManagerSession;

    // ---- Connection core ----------------------------------------------------------------------
    std::shared_ptr<NakamaClient> client;  // built by Connect from `connection`
    // Set by the first successful authentication and kept for the life of the object: every
    // reconnection reuses it.
    std::optional<NakamaSession> session;
    std::shared_ptr<NakamaSocket> socket;  // a new one per Connect
    bool IsConnected = false;              // from the socket's connected event to its close
    bool IsInConnecting = false;           // while a Connect runs
    std::optional<NakamaConnectionData> connection;
    Stopwatch connectStopwatch;
    std::shared_ptr<EventBroker> eventBroker;
    std::shared_ptr<BIManager> biManager;
    // Looked up in ServiceLocator on first use and kept.
    [[nodiscard]] std::shared_ptr<GameConfigurationManager> gameConfigurationManager();
    FriendStatus status = FriendStatus::Offline;

    void SetConnection(NakamaConnectionData data) { connection = std::move(data); }
    // Logs in (device id, or the bound e-mail), reads the account, opens the socket and
    // subscribes the features' handlers; `onComplete` is called once with the outcome. A second
    // Connect while one runs is refused at once with Connect_InProgress; one while connected
    // reports OK without touching the socket.
    [[nodiscard]] Task<void> Connect(std::function<void(ConnectCompleteStatus)> onComplete);
    // The friend code shown to players is the user name, which the game's accounts keep numeric;
    // a session made before the server renamed the account carries the old name and is
    // refreshed by the login.
    [[nodiscard]] static bool SessionNeedsRefresh(const std::string& username);
    [[nodiscard]] bool IsSocketConnected() const;
    // The signed-in player's user id and user name (the friend code), from the session; empty
    // until the first login.
    std::string NakamaUserId;
    std::string NakamaUsername;
    // Asks the socket to close without waiting; its closed event then runs SocketClosed.
    void CloseSocket();
    // The connectivity probe's verdict: no internet closes the socket (or runs the closed
    // handling when it is already down, unless the login screen is up); internet with the socket
    // down logs in again. Nobody awaits it; a failure is logged and reported.
    void TryRefreshConnection(bool isInternetAvailable);
    void SocketConnect();
    // Clears the flags, raises OnSocketClosed and, unless the player chose offline play, closes
    // every dialog, leaves the match and runs the whole login again with the kept session.
    void SocketClosed();
    // What later sections do on the connection's behalf: subscribe their handlers to each new
    // socket (in order: match, party, notifications, chat channels, status) and leave the joined
    // match before the login runs again. Their folders sit above this one, so the composition
    // root installs them; none installed, nothing is done.
    struct SectionHooks {
        std::vector<std::function<void(NakamaManager&)>> subscribeSocketEvents;
        std::function<Task<void>(NakamaManager&)> leaveMatch;
    };
    [[nodiscard]] static SectionHooks& Sections();
    // (device id, platform name).
    [[nodiscard]] static std::pair<std::string, std::string> GetDevice();
    // The password every e-mail login shares; a deployment setting.
    [[nodiscard]] static const std::string& Password();

    // ---- Remote calls -------------------------------------------------------------------------
    // A procedure over the socket (payload none when null); the reply's payload parsed as a JSON
    // object. A failed call or a reply that is no object throws NakamaException (logged).
    [[nodiscard]] Task<nlohmann::ordered_json> CallRpc(std::string id, std::optional<nlohmann::ordered_json> payload);
    // The same over HTTP with the session (the procedures named below).
    [[nodiscard]] Task<nlohmann::ordered_json> CallHttpRpc(std::string id, nlohmann::ordered_json payload);
    // A socket procedure read as the status triple.
    [[nodiscard]] Task<StatusTriple> CallRpcStatus(std::string id, std::optional<nlohmann::ordered_json> payload,
                                                   StatusMessages messages);
    static inline const std::string CustomNotificationRPCId = "send_custom_notification";
    static inline const std::string PartyInvitationRPCId = "send_party_invite";
    static inline const std::string CreateFullMatchRPCId = "create_full_match";

    // ---- E-mail one-time codes and account link (server/NakamaManagerEmail.cpp) ---------------
    // The e-mail configuration of the last login's fetch, replaced whole by each; none until the
    // first has run. A reply without a reward leaves VerificationReward none: no reward.
    std::optional<::EmailVerificationData> EmailVerificationData;
    // One socket call; a failed call or a reply that is not JSON throws and keeps the record.
    [[nodiscard]] Task<void> GetEmailVerificationDataConfig();
    [[nodiscard]] Task<std::string> GetEmailVerificationDataConfigJson();
    // The record of a reply text; the built-in default for an empty text or null.
    [[nodiscard]] static ::EmailVerificationData EmailVerificationDataConfigJson(std::string_view jsonConfig);
    [[nodiscard]] static bool IsMailValid(std::string_view emailaddress);
    // True when the address has an e-mail login with Password; the session it gives is dropped.
    // A refusal is false; no answer throws NakamaException.
    [[nodiscard]] Task<bool> CheckIfEmailHasAccount(std::string email);
    // The account web service's HTTP status, 0 when no reply came (never throws).
    [[nodiscard]] Task<int> SendOtpRequest(std::string email);
    [[nodiscard]] Task<int> VerifyEmailRequest(std::string email, std::string otp);
    // Links the address with Password to the current session's account; any refusal throws.
    [[nodiscard]] Task<void> LinkEmail(std::string email);

    // ---- Wallet and player data reads ---------------------------------------------------------
    struct StorageObjectCollectionName {
        static inline const std::string KUserData = "UserData";
        static inline const std::string KReferral = "Referral";
        static inline const std::string KRewards = "Rewards";
    };
    struct StorageObjectCollectionKeyName {
        static inline const std::string KInventoryWallet = "inventory_wallet";
        static inline const std::string KCustomAccountData = "custom_account_data";
        static inline const std::string KFirebaseCloudMessagingToken = "fcm_token";
        static inline const std::string KUnInvitedPlayers = "invited_players";
        static inline const std::string KRewards = "rewards";
        static inline const std::string KLuckyWheel = "luckywheel";
        static inline const std::string KProgression = "progression";
        static inline const std::string KVideoTutorialReward = "video_tutorial_reward";
    };

    std::optional<NakamaAccount> selfAccount;
    std::shared_ptr<NakamaUserData> selfNakamaUserData;  // a new object after each own-account read
    // One wallet for the whole run, changed only in place: holders see the newest balances.
    std::shared_ptr<::Wallet> Wallet = std::make_shared<::Wallet>();
    std::vector<std::string> ownedInventoryItemList;

    // Coins and gems from the account's wallet text (a missing key reads as 0). A malformed
    // wallet throws NakamaException; coins may then be new while gems are not.
    void ProcessWallet(const NakamaAccount& apiAccount);
    [[nodiscard]] Task<std::vector<StorageObject>> ReadUserStorageObjects(std::string collectionName,
                                                                          std::string keyName);
    [[nodiscard]] Task<std::optional<std::vector<std::string>>> GetInventoryWalletData();
    [[nodiscard]] Task<void> GetInventoryWallet();
    [[nodiscard]] Task<void> GetCustomAccountData();
    [[nodiscard]] Task<std::optional<std::string>> GetReferralInvitedPlayersJson();
    [[nodiscard]] Task<std::optional<std::string>> GetReferralRewardsJson();
    [[nodiscard]] Task<int64_t> GetFreeLuckyWheelLastClaimedTime();
    [[nodiscard]] Task<std::vector<std::string>> GetFreeLuckyWheelOnboarding();
    [[nodiscard]] Task<std::shared_ptr<NakamaUserData>> GetSelfNakamaUserData();
    [[nodiscard]] std::shared_ptr<NakamaUserData> GetSelfNakamaUserDataOffline() const;
    [[nodiscard]] Task<NakamaUserData> GetNakamaUserDataByUserId(std::string userId);
    [[nodiscard]] Task<std::map<std::string, NakamaUserData>> GetNakamaUserDatasByUserIdList(
        std::vector<std::string> userIdList, bool useCached);
    [[nodiscard]] Task<NakamaUserData> GetNakamaUserDataByUserName(std::string username);
    // Sends the push token once the socket is connected and the token is known. Nobody awaits
    // it: the work belongs to this facade and ends with it (Shutdown or destruction).
    [[nodiscard]] Task<void> UpdateFcmToken();
    [[nodiscard]] Task<StatusTriple> UpdateMetaDataVoiceChatEnabled(bool isVoiceChatEnabled);

    // ---- Account flags and display name -------------------------------------------------------
    // The restrictive values until the first read: the free rename and the social reward count
    // as used.
    bool IsChangeDisplayNameFreeUsed = true;
    bool IsInstagramFollowRewardUsed = true;
    int64_t DailyRewardNextTimeUnix = 0;
    int64_t ADClaimedTimeUnix = 0;
    static inline const std::string _TOS_KEY_ = "_TOS_";
    // Only a stored 1 counts; setting saves the stored settings at once.
    [[nodiscard]] bool IsTOSAgreed() const;
    void SetIsTOSAgreed(bool agreed);
    [[nodiscard]] Task<StatusTriple> ChangeDisplayName(std::string newDisplayName);

    // ---- Game configuration, server time and the bulk fetch ----------------------------------
    // The server's clock as of the last GetServerTime: (Unix milliseconds, the same instant in
    // the phone's local time). Not a running clock: countdowns subtract from its second value.
    std::pair<int64_t, DateTime> ServerTime{0, DateTime::MinValue()};
    int32_t LastBundleVersion = 1;
    int32_t MinimumSupportedBundleVersion = 0;
    bool UseVorlaneMarketVerification = true;
    std::string AlertMessage;
    std::string DeepLinkBaseUrl;
    std::string InstagramUrl;
    std::string VarsiLinkUrl;
    std::string PirnLinkUrl;
    std::string VorlaneMarketVerificationURL;
    std::string SupportURL;
    bool IsProgressionActive = false;
    bool IsPingActive = false;
    // Set when the configuration asks this build's store market to sell through web payment;
    // never cleared for the life of the facade.
    bool IAPFallback = false;
    // The offline bots' strengths; none until the configuration has been read.
    std::optional<OfflineGameBotIntelligenceData> BotIntelligenceData;

    // "time_unix": stores and returns the server's time; a missing time or 0 gives (0, the
    // phone's local time). Failures reach the caller and keep ServerTime as it was.
    [[nodiscard]] Task<std::pair<int64_t, DateTime>> GetServerTime();
    // "get_game_config": fills the fields above, each with its default when the key is missing.
    // A number or flag that does not convert (null included) throws; the keys read before it
    // keep their new values, the rest their old ones.
    [[nodiscard]] Task<void> GetGameConfig();
    // Every feature's configuration and the player's server-side state, one step after the
    // other in a fixed order; a failing step throws and the later steps do not run.
    [[nodiscard]] Task<void> FetchServerData();
    // The bulk fetch's steps and the login's own steps that belong to later sections, under the
    // names of their operations. Each starts as a placeholder that asks the server for what the
    // step reads, so the fetch keeps its order and stops where the server fails, and keeps
    // nothing of the reply; the section's operation replaces it at the composition root.
    struct FetchHooks {
        using Step = std::function<Task<void>(NakamaManager&)>;
        using StatusStep = std::function<Task<StatusTriple>(NakamaManager&)>;
        Step GetADConfig;
        // Orders the ad networks by the ad configuration, when one was read.
        std::function<void(NakamaManager&)> ResetAdDistributions;
        Step GetArenaTypeItems;
        Step GetLevelXP;
        Step GetInventoryItems;
        Step GetGroupConfig;
        Step GetReferralRewardsConfigListItems;
        StatusStep ReferralCheckInvitedPlayers;
        StatusStep ReferralCheckProgressionReward;
        std::function<Task<std::vector<Notification>>(NakamaManager&, int32_t code, int32_t pageSize)>
            GetAllNotificationsByCode;
        Step GetLuckyWheelConfig;
        Step GetDailyLoginRewardConfig;
        Step GetVideoTutorialRewardConfig;
        Step GetProgressionConfig;
        std::function<Task<bool>(NakamaManager&)> ProgressionCheck;
        Step GetPlayerProgressionState;
        std::function<std::pair<bool, std::optional<std::string>>(NakamaManager&)> IsThereAnyUnClaimedProgressionReward;
        Step GetEmailVerificationDataConfig;
        Step GetMmrDataConfig;
        Step GetDeveloperAnnouncementData;
        Step GetCashRewardQuestsConfig;
        Step GetCashRewardChestConfig;
        Step GetPhoneNumberRequests;
        // The login's steps after the fetch: friends' presence and the direct-chat channels.
        Step FollowAllFriends;
        Step JoinDirectChatAllMutualFriend;
        std::function<Task<std::pair<MatchJoinAttemptErrorType, std::optional<NakamaManagerMatchData>>>(NakamaManager&)>
            TryRejoinMatch;

        // Every hook as its placeholder.
        [[nodiscard]] static FetchHooks Placeholders();
    };
    [[nodiscard]] static FetchHooks& Fetchers();
    // The code of pending referral-reward notices, which the bulk fetch keeps.
    static constexpr int32_t kReferralRewardsNotificationCode = 1002;
    // ---- Developer announcements (server/NakamaManagerDeveloperAnnouncements.cpp) --------------
    // Each collection by id, in the order the dialog shows them; rebuilt by each fetch.
    DeveloperAnnouncementCollection PublicDeveloperAnnouncements;
    DeveloperAnnouncementCollection SpecialDeveloperAnnouncements;
    DeveloperAnnouncementCollection PersonalDeveloperAnnouncements;  // in arrival order
    static inline const std::string kSeenDeveloperAnnouncementsFile = "SeenDeveloperAnnouncements";
    // The procedure's reply payload as it came; a failed call throws NakamaException.
    [[nodiscard]] Task<std::string> GetDeveloperAnnouncementDataJson();
    [[nodiscard]] static DeveloperAnnouncements DeveloperAnnouncementDataJson(const std::string& text);
    // Fetches and rebuilds the three collections for the player's level (the personal one
    // empty); a failed call throws and leaves them as they were.
    [[nodiscard]] Task<void> GetDeveloperAnnouncementData();
    // A personal announcement from a notification's content, under the notification's id;
    // false when that id is there already or the content is no announcement.
    bool AddPersonalDeveloperAnnouncement(const std::string& notificationId, const std::string& content);
    [[nodiscard]] DeveloperAnnouncementCollections DeveloperAnnouncementCollectionsNow() const;
    // The ids the player has seen, read from their file (the list in memory when the file is
    // missing, empty or holds no list); the setter appends and rewrites the file.
    [[nodiscard]] std::vector<std::string> SeenDeveloperAnnouncements();
    void SeenDeveloperAnnouncements(const std::vector<std::string>& ids);
    std::vector<std::string> seenDeveloperAnnouncements;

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

    // ---- Party (party/) -----------------------------------------------------------------------
    // The party the player is in (set by CreateParty and by the server's party event after a
    // join), none otherwise; and the client's table of its members by user id, in the order they
    // were added. Only a create, a join and the party's close empty the table.
    std::optional<Party> currentParty;
    OrderedDictionary<std::string, PartyPlayer> partyPlayerDictionary;
    // Asks the server for an open party of at most `maxPlayers` with the player as leader.
    // Nothing while the socket is down; a refusal reaches the caller.
    [[nodiscard]] Task<void> CreateParty(int32_t maxPlayers);
    // Never fails: every problem becomes a status. currentParty is set by the party event.
    [[nodiscard]] Task<JoinPartyStatus> JoinParty(std::string partyID);
    [[nodiscard]] bool IsPartyLeader() const;
    [[nodiscard]] bool IsPartyFull() const;
    // The leader closes the party for everybody; any other member leaves it.
    [[nodiscard]] Task<void> CloseParty();
    [[nodiscard]] Task<void> LeaveParty();
    // Tells the party that the leader kicked `userId`; the kicked member's client leaves.
    [[nodiscard]] Task<void> KickPartyPlayer(std::string userId);
    // A bare message carries its own code as a JSON number; a payload goes as its JSON text.
    // Without a current party the send fails with an error.
    [[nodiscard]] Task<void> SendPartyOpCode(PartyOpCodes partyOpCodes);
    [[nodiscard]] Task<void> SendPartyOpCode(PartyOpCodes partyOpCodes, nlohmann::ordered_json data);
    // "create_full_match" for the arena: (true, the match id) or (false, why). A failed call
    // reaches the caller; a reply that cannot be read is (false, ...).
    [[nodiscard]] Task<std::pair<bool, std::string>> CreateFullMatch(ArenaItem arenaItem);
    void InitializePartyEvents();
    void PrintParty() const;
    // The socket's party events (party/NakamaManagerParty.cpp).
    void SocketOnReceivedParty(const Party& party);
    void SocketOnReceivedPartyPresence(const PartyPresenceEvent& presence);
    void SocketOnReceivedPartyData(const PartyData& data);
    void SocketOnReceivedPartyClose(const PartyClose& close);
    // Invitations (party/NakamaManagerPartyInvitations.cpp): one per friend invited while the
    // invitation dialog was open, forgotten 20 seconds after it closes.
    std::map<std::string, PartyInvitationPayload> sentPartyInviteDictionary;
    // Only mutual friends are invited; a failed call reaches the caller.
    [[nodiscard]] Task<void> SendPartyInvitation(std::string targetUserId, std::string partyId, std::string arenaName);
    // The invitation toast's accept: the fee check, the join and the lobby as a member, or the
    // failure's dialog with a retry. Nobody awaits it.
    void OnAcceptPartyInvite(PartyInviteData data);
    // Alive as long as the facade: the party handlers test it after every wait.
    std::shared_ptr<int> partyLife = std::make_shared<int>(0);

    // ---- Economy (economy/) -------------------------------------------------------------------
    std::map<EconomyCategoryType, StoreList> economyDictionary;
    // The cosmetic catalogue: item name to item, in the order of the server's reply.
    OrderedDictionary<std::string, std::shared_ptr<InventoryItem>> inventoryItemDictionary;
    // Whether the wallet holds at least `amount` of its kind.
    [[nodiscard]] bool HasEnoughCoins(int64_t amount) const { return Wallet && Wallet->Coins >= amount; }
    [[nodiscard]] bool HasEnoughGems(int64_t amount) const { return Wallet && Wallet->Gems >= amount; }

    // ---- Progression (progression/) -----------------------------------------------------------
    // Level to (XP at that level, XP at the next level).
    std::map<int32_t, std::pair<int64_t, int64_t>> levelXPDictionary;
    // The player's pending referral-reward notices, replaced by each bulk fetch.
    std::vector<Notification> referralClaimableRewardsNotifications;

    // ---- Friends, chat and notifications (social/) --------------------------------------------
    static inline const std::string kDirectChatChannelPersistentData = "_DirectChatChannelPersistentData_";
    static inline const std::string kSuggestionsFriend = "_suggestionsFriend_";
    static constexpr int kSuggestionsFriendCountMax = 20;
    // Friend entries by user id, kept by the friends feature; profile look-ups answer from it.
    std::map<std::string, Friend> mutualFriendsDictionary;
    // A friend edge's state as the friends list asks for it; `All` filters nothing.
    enum class FriendState : int32_t { All = -1, MutualFriend = 0, SentInvitation = 1, ReceivedInvitation = 2, Banned = 3 };
    // The most mutual friends a player may have; a request beyond it is not sent.
    static constexpr size_t kMutualFriendsMax = 100;
    // The first page of the player's friend edges in the server's order, at most `limit`.
    [[nodiscard]] Task<std::vector<Friend>> GetFriendsList(FriendState state, int32_t limit);
    // The mutual friends (at most 100), merged into mutualFriendsDictionary: a listed friend's
    // record is replaced, one missing from the list stays.
    [[nodiscard]] Task<std::vector<Friend>> GetFriendMutualList();
    // Asks `userId` to be a friend (accepting their request when they asked first) and refreshes
    // the mutual friends; false, with a short message and nothing sent, when the list is full.
    [[nodiscard]] Task<bool> SendFriendRequest(std::string userId);
    void InitializeNotificationEvents();
    void InitializeChatChannelEvents();
    void InitializeStatusEvents();
    // Sends the status's member name as the player's socket status, only while the socket is
    // connected and only when it differs from the last one set; otherwise does nothing. A failed
    // send ends the task with NakamaException.
    [[nodiscard]] Task<void> UpdateSelfStatus(FriendStatus status);
    std::optional<FriendStatus> lastSelfStatus;
    // Writes a payload (its type name and its JSON text) to a joined channel inside the chat
    // envelope, or rewrites one message of the player's there, and answers the server's
    // acknowledgement. A closed socket or a refusal ends the task with NakamaException.
    [[nodiscard]] Task<ChannelMessageAck> SendChatMessage(std::string channelId, std::string typeName,
                                                          std::string payloadJson);
    [[nodiscard]] Task<ChannelMessageAck> UpdateChatMessage(std::string channelId, std::string messageId,
                                                            std::string typeName, std::string payloadJson);

    // ---- Groups and group chat (groups/) ------------------------------------------------------
    // The player's group and its joined chat channel, kept by the groups feature; none without.
    std::optional<ApiGroup> group;
    std::optional<Channel> groupChatChannel;
    // The acknowledgement of the party invitation this player posted in the group chat since the
    // lobby last set up, or none; while it is set the invitation dialog offers no second post.
    std::optional<ChannelMessageAck> currentPartyInviteMessageData;
    // Posts the party's invitation once: nothing when one is posted already, or without a group
    // or its chat channel. A failed post reaches the caller and leaves nothing recorded.
    [[nodiscard]] Task<void> SendPartyInviteToGroup(MatchmakerData matchmakerData, PartyStatusEnum partyStatus,
                                                    std::string partyID);
    // Rewrites the posted invitation with the new status; nothing without a group, its channel
    // or a posted invitation. A failed rewrite keeps the old acknowledgement.
    [[nodiscard]] Task<void> UpdatePartyInviteToGroup(MatchmakerData matchmakerData, PartyStatusEnum partyStatus,
                                                      std::string partyID);
    // Forgets the posted invitation (it stays in the chat), so the next send posts a new one.
    void ResetPartyInviteToGroupMessage();

    // Closes the socket (without its closed handling), forgets the connection and drops the
    // facade's own work still running.
    void Shutdown() override;

private:
    // The token of work the facade starts and nobody awaits: cancelled when the facade is shut
    // down or destroyed, so none of it is left waiting or in flight once the facade is gone.
    CancellationSource ownedWork;
    std::shared_ptr<GameConfigurationManager> m_gameConfigurationManager;
    bool newAccount = false;  // the authentication of this Connect created the account
    struct SocketHandlers;
    std::shared_ptr<SocketHandlers> socketHandlers;  // the connected and closed subscriptions

    friend struct NakamaManagerConnection;
};
