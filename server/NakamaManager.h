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
//   Economy ................... economy/ (rewarded ads in economy/NakamaManagerAds.cpp)
//   Rewards ................... rewards/ (the daily login reward in
//                               rewards/NakamaManagerDailyLoginReward.cpp; the free daily
//                               coins, gift codes and tutorial-video reward in
//                               rewards/NakamaManagerFreeRewards.cpp)
//   Lucky wheel ............... luckywheel/NakamaManagerLuckyWheel.cpp
//   Progression ............... progression/
//   Referral .................. referral/
//   Cash-reward tournament .... tournament/NakamaManagerCashReward.cpp
//   Friends, chat, presence,
//   notifications ............. social/NakamaManager*.cpp
//   Groups .................... groups/NakamaManagerGroup*.cpp (membership in
//                               groups/NakamaManagerGroupMembership.cpp)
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
#include "economy/ADConfigData.h"
#include "economy/EconomyCategoryType.h"
#include "economy/InventoryItem.h"
#include "economy/StoreItem.h"
#include "economy/SuccessPurchase.h"
#include "engine/Cancellation.h"
#include "engine/Task.h"
#include "framework/announcements/DeveloperAnnouncementRules.h"
#include "framework/core/IService.h"
#include "framework/extensions/OrderedDictionary.h"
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
#include "progression/LeaderboardReward.h"
#include "progression/LeaderboardTypeEnum.h"
#include "progression/LeaderboardUserData.h"
#include "luckywheel/LuckyWheels.h"
#include "rewards/DailyLoginRewardData.h"
#include "rewards/DailyLoginRewardRecords.h"
#include "rewards/GiftCodeRedemption.h"
#include "rewards/VideoTutorialRewardData.h"
#include "progression/PlayerProgressionState.h"
#include "progression/ProgressionRewardData.h"
#include "referral/ClaimableRewardData.h"
#include "referral/ReferralInvitedPlayers.h"
#include "referral/ReferralRewardItem.h"
#include "sdk/nakama/NakamaApiTypes.h"
#include "sdk/nakama/NakamaRealtimeTypes.h"
#include "sdk/nakama/NakamaSession.h"
#include "server/ConnectCompleteStatus.h"
#include "server/CurrencyData.h"
#include "server/FriendData.h"
#include "server/DateTime.h"
#include "server/EmailVerificationData.h"
#include "server/NakamaConnectionData.h"
#include "server/NakamaManagerRecords.h"
#include "server/NakamaUserData.h"
#include "server/StatusTriple.h"
#include "tournament/CRRewardConfg.h"
#include "tournament/CashRewardQuestData.h"
#include "tournament/PlayerCashRewardData.h"
#include "server/Stopwatch.h"
#include "server/VirtualCurrency.h"
#include "server/Wallet.h"
#include "framework/settings/PlayerPrefsDictionary.h"
#include "groups/GroupMemberStatus.h"
#include "groups/GroupSettingOpsStatus.h"
#include "social/DirectChatChannelPersistentData.h"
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
    // reconnection reuses it, renewed by LiveSession once its token has run out.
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
        // The groups section's HasGroup and the party's acceptance of an invitation, for the
        // notifications of the friends' section: none installed, the player counts as in no
        // group and an invitation's toast accepts nothing.
        std::function<Task<bool>(NakamaManager&)> hasGroup;
        std::function<void(NakamaManager&, PartyInviteData)> acceptPartyInvite;
        // The referral section's handler of the notice that somebody entered this player's code:
        // none installed, the notice is logged and left on the server.
        std::function<void(NakamaManager&, Notification)> referralInvited;
    };
    [[nodiscard]] static SectionHooks& Sections();
    // (device id, platform name).
    [[nodiscard]] static std::pair<std::string, std::string> GetDevice();

    // ---- Session lifetime (server/NakamaManagerSession.cpp) -----------------------------------
    // The client and a session whose token is good for the next call.
    struct LiveLogin {
        std::shared_ptr<NakamaClient> client;
        NakamaSession session;
    };
    // The kept session while its token has time left; otherwise refreshed with the refresh
    // token, or a new login (device id or the bound e-mail, as the first one) when the refresh
    // is refused or its token has run out too. Renewals at once share one. Throws
    // NakamaException when not logged in or when no session can be had.
    [[nodiscard]] Task<LiveLogin> LiveSession();
    // Logs in again at once: the server no longer knows the kept session or its account.
    [[nodiscard]] Task<LiveLogin> RenewLostSession();
    // Authenticates (device id, or the bound e-mail with Password), creating the account when
    // there is none, and refreshes a session whose user name is not numeric once.
    [[nodiscard]] static Task<NakamaSession> LogIn(std::shared_ptr<NakamaClient> client);
    // A refusal saying the server does not know the session (401) or its account any more.
    [[nodiscard]] static bool IsSessionLost(const NakamaError& error);
    // The wall clock the tokens' expiry is read against; tests make it follow their virtual
    // clock and the test server's.
    [[nodiscard]] static std::function<NakamaTimePoint()>& SessionClock();
    // The password every e-mail login shares; a deployment setting.
    [[nodiscard]] static const std::string& Password();

    // ---- Remote calls -------------------------------------------------------------------------
    // A procedure over the socket (payload none when null); the reply's payload parsed as a JSON
    // object. A failed call or a reply that is no object throws NakamaException (logged).
    [[nodiscard]] Task<nlohmann::ordered_json> CallRpc(std::string id, std::optional<nlohmann::ordered_json> payload);
    // The same over HTTP with the session (the procedures named below).
    [[nodiscard]] Task<nlohmann::ordered_json> CallHttpRpc(std::string id, nlohmann::ordered_json payload);
    // The same with the reply's payload text as it came.
    [[nodiscard]] Task<std::string> CallRpcPayload(std::string id, std::optional<nlohmann::ordered_json> payload);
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

    // ---- Economy (economy/NakamaManagerEconomy*.cpp) -------------------------------------------
    // The store lists by category, each in the order of the server's reply. A category is filled
    // once and then kept for the life of the facade; one whose reply named another list stays
    // empty for the next load.
    std::map<EconomyCategoryType, StoreList> economyDictionary;
    // The cosmetic catalogue: item name to item, in the order of the server's reply. Filled once.
    OrderedDictionary<std::string, std::shared_ptr<InventoryItem>> inventoryItemDictionary;
    // The procedures' reply payloads as they came; a failed call throws NakamaException.
    [[nodiscard]] Task<std::string> GetInventoryListItems();
    [[nodiscard]] Task<std::string> GetEconomyShopListItems();
    [[nodiscard]] Task<std::string> GetEconomyInventoryListItems();
    [[nodiscard]] Task<std::string> GetEconomyOfferListItems();
    // The bulk fetch's economy step: the catalogue, then the owned list, then the store lists;
    // nothing at all while the catalogue holds an item. A failed call or a reply of the wrong
    // shape throws NakamaException, keeping what was read before it.
    [[nodiscard]] Task<void> GetInventoryItems();
    // The three store lists in the order shop, inventory, offer; a filled category stays.
    [[nodiscard]] Task<void> GetEconomyListItems();
    // Whether the wallet holds at least `amount` of its kind.
    [[nodiscard]] bool HasEnoughCoins(int64_t amount) const { return Wallet && Wallet->Coins >= amount; }
    [[nodiscard]] bool HasEnoughGems(int64_t amount) const { return Wallet && Wallet->Gems >= amount; }
    // Whether the wallet covers the entry's price: its first currency, when above 0, in coins or
    // gems. An entry or a list that is not there is not for sale.
    [[nodiscard]] bool CanBuyStoreItem(EconomyCategoryType category, const std::string& itemName) const;
    // "economy_buy_item" as the status triple (the server's refusal with its code and message,
    // 404 and "error" when it names none). Reloads nothing: the caller reads the wallet and the
    // owned list again. A failed call throws NakamaException.
    [[nodiscard]] Task<StatusTriple> BuyStoreItem(EconomyCategoryType category, std::string itemName);
    // Equips the item: its design event, then the equip call. True when the server accepted it.
    [[nodiscard]] Task<bool> SetInventoryCurrentItem(std::shared_ptr<const InventoryItem> item);
    // The equip call alone; a reply without a true "validData" is a refusal.
    [[nodiscard]] Task<bool> SetInventoryCurrentItem(std::string itemSet, std::string itemName);
    // The crediting request of a paid pack (economy/NakamaManagerPurchaseCredit.cpp).
    struct PurchasedShopItemData {
        std::string SKU;            // "sku"
        std::string ProductId;      // "product_id"
        std::string TransactionID;  // "transaction_id"
        std::string OrderID;        // "order_id"
    };
    // Asks the server to credit the pack; on success reloads the profile and wallet before it
    // returns. A failed call (socket closed, time-out) throws.
    [[nodiscard]] Task<StatusTriple> ProcessShopStoreItem(std::string sku, SuccessPurchase purchase);
    // "purchase_shop_item" with the record's four keys, as the status triple.
    [[nodiscard]] Task<StatusTriple> PurchaseShopItem(PurchasedShopItemData data);

    // ---- Rewarded ads (economy/NakamaManagerAds.cpp) ------------------------------------------
    // The ad configuration of the current login: none until the first fetch, replaced by each.
    std::optional<ADConfigData> adConfigData;
    // "ad_config_get"'s reply payload as it came; a failed call throws NakamaException.
    [[nodiscard]] Task<std::string> GetADConfigJson();
    // Fetches and stores adConfigData; a failed call or a reply that is no configuration throws
    // NakamaException and keeps the one before.
    [[nodiscard]] Task<void> GetADConfig();
    // Gems win over coins, an amount of 0 or less is no reward, -1 when there is no duration.
    // A reply that is no JSON object or has a member of the wrong type throws ServerJsonError.
    [[nodiscard]] static ADConfigData ProcessADConfigDataJson(const std::string& text);
    // Whether a free-gem ad may be watched now, else the time until it may: strictly after the
    // last claim plus the configured wait, by the server's clock. A player who never claimed is
    // asked no time; before any configuration has loaded the answer is no, for kUnconfiguredWait.
    [[nodiscard]] Task<std::pair<bool, std::chrono::duration<double>>> IsFreeADEligible();
    static constexpr double kUnconfiguredWaitSeconds = 60;
    // "ad_claim_reward": the server checks the wait and credits the configured reward.
    [[nodiscard]] Task<StatusTriple> ClaimADReward();

    // ---- Rewards (rewards/) -------------------------------------------------------------------
    // The daily login reward's table, replaced by each fetch; none until one succeeds.
    std::shared_ptr<DailyLoginRewardData> dailyLoginRewardData;
    // The newest daily login state the server pushed; none until the first is accepted. The
    // dialogs work on this very object, so a flag a claim clears is seen by every later reader.
    std::shared_ptr<DailyLoginRewardRecords> dailyLoginRewardRecords;
    // A table fetch is under way; a second asker waits for it.
    bool dailyLoginRewardTableFetching = false;
    // The configuration call's reply payload as it came; a failed call throws NakamaException.
    [[nodiscard]] Task<std::string> GetDailyLoginRewardConfigJson();
    // Fetches and keeps the table; a failed call or a malformed table throws and keeps the old one.
    [[nodiscard]] Task<void> GetDailyLoginRewardConfig();
    // Claims "login_streak", "days_active" or "welcome_back": (true, 200, message or "{}"), or
    // (false, the code or 404, message or "{}"). A failed call throws NakamaException.
    [[nodiscard]] Task<StatusTriple> ClaimDailyLoginReward(std::string rewardType);
    // The daily login notice: keeps its records unless they are older than the held ones (the
    // notice then stays on the server), opens the daily dialog (forced) and the welcome-back
    // dialog where something can be claimed, then deletes the notice. Nobody awaits it.
    void HandleDailyLoginReward(Notification notification);
    static constexpr int32_t kDailyLoginRewardNotificationCode = 1005;

    // ---- Free daily coins, gift codes, tutorial video (rewards/NakamaManagerFreeRewards.cpp) ---
    // "claim_daily_reward": (true, 200, message or "error") or (false, code or 404, message or
    // "error"). A failed call throws NakamaException.
    [[nodiscard]] Task<StatusTriple> ClaimDailyReward();
    // "gift_code_redeem" with {"code": code}, the code JSON-encoded as typed. A failed call, or a
    // redeemed code's reply without a reward list, throws NakamaException.
    [[nodiscard]] Task<GiftCodeRedemption> RedeemGiftCode(std::string code);
    // The tutorial-video reward's table: none until the first fetch succeeds, replaced by each.
    std::shared_ptr<VideoTutorialRewardData> videoTutorialRewardData;
    [[nodiscard]] Task<std::string> GetVideoTutorialRewardConfigJson();
    // A failed call or a malformed table throws and keeps the table held.
    [[nodiscard]] Task<void> GetVideoTutorialRewardConfig();
    // (true, 200, message or "{}") or (false, code or 404, message or "{}"); a failed call throws.
    [[nodiscard]] Task<StatusTriple> ClaimVideoTutorialReward();
    // True exactly when the server has stored no Rewards/video_tutorial_reward for the player.
    [[nodiscard]] Task<bool> IsVideoTutorialRewardEligible();
    // ---- Lucky wheel (luckywheel/NakamaManagerLuckyWheel.cpp) ---------------------------------
    // The last configuration fetched, its common wheel's segments in display order; none until
    // the login's fetch has run. Replaced whole by each fetch; readers never change it.
    std::shared_ptr<const LuckyWheels> luckyWheels;
    // The last free claim as IsFreeLuckyWheelEligible last read it, as local time; the minimum
    // date while no claim is known.
    DateTime freeLuckyWheelLastClaimedTime = DateTime::MinValue();
    // "lucky_wheel_config_get"'s payload as it came; a failed call throws NakamaException.
    [[nodiscard]] Task<std::string> GetLuckyWheelConfigJson();
    // Fetches, orders the common wheel's segments by their index (equal ones in reply order) and
    // keeps it; a failed call or a reply that does not read throws and keeps the old one.
    [[nodiscard]] Task<void> GetLuckyWheelConfig();
    // "lucky_wheel_spin" with no payload: (true, 200, "message" or "{}"), or (false, "code" or
    // 404, "message" or "{}"). The message of a granted spin is the prize's JSON. A failed call
    // or a reply that is no JSON object throws.
    [[nodiscard]] Task<StatusTriple> LuckyWheelSpin();
    // Whether the free spin is due: never claimed, or the server's time strictly after the last
    // claim plus the common wheel's cool-down. Without a known cool-down it is never due. Keeps
    // the server time and the claim it read.
    [[nodiscard]] Task<bool> IsFreeLuckyWheelEligible();
    // The last claim plus the cool-down minus the kept server time (zero or less once due);
    // none when no cool-down is known (no configuration, no common wheel, or no duration).
    [[nodiscard]] std::optional<std::chrono::seconds> GetFreeRemainingTime() const;
    // The common wheel's cool-down, none when it cannot be known.
    [[nodiscard]] std::optional<int64_t> LuckyWheelDurationSeconds() const;

    // ---- Progression (progression/) -----------------------------------------------------------
    // Level to (XP at which it begins, XP of the entry after it in the server's list, or its own
    // for the last entry). Replaced whole by each successful GetLevelXP, nothing else writes it.
    std::map<int32_t, std::pair<int64_t, int64_t>> levelXPDictionary;
    // "level_xp_list_items" over the socket; the reply's payload text. A failed call throws.
    [[nodiscard]] Task<std::string> GetLevelXPListJson();
    // Reads the level table and replaces levelXPDictionary with it. A failed call, a reply that
    // is not an object with a "levels" array, or an entry ProcessLevelXPJson refuses throws and
    // keeps the previous table.
    [[nodiscard]] Task<void> GetLevelXP();
    // The table of the "levels" array: a missing "level" is 1, a missing "xp" 0. A level that is
    // not a 32-bit integer, an XP that is not an integer, a non-object entry or a level listed
    // twice throws std::runtime_error.
    [[nodiscard]] static std::map<int32_t, std::pair<int64_t, int64_t>> ProcessLevelXPJson(const nlohmann::json& levels);
    // The chests' contents by reward name: none until the first configuration load, then
    // replaced whole by each.
    std::optional<std::map<std::string, ProgressionRewardData>> progressionRewardDataDictionary;
    // The player's record as last read, its items sorted by level; none until a read finds one.
    std::optional<PlayerProgressionState> playerProgressionState;
    // "progression_config_get": the reply's payload text. A failed call throws.
    [[nodiscard]] Task<std::string> GetProgressionConfigJson();
    // Replaces progressionRewardDataDictionary with the reply read as a map of reward names;
    // a failed call or a reply that does not read throws and keeps the previous map.
    [[nodiscard]] Task<void> GetProgressionConfig();
    // "progression_check": asks the server to look at the player's level again; the reply's
    // "status", false without one. A failed call or a reply that is no object throws.
    [[nodiscard]] Task<bool> ProgressionCheck();
    // "progression_claim_reward" with {"progression": name}: (true, 200, "") when the server
    // credited it, else (false, "code" or 404, "message" or ""). A failed call throws.
    [[nodiscard]] Task<StatusTriple> ProgressionClaimReward(std::string name);
    // Reads Rewards/progression, sorts its items by the level of each item's RewardName (stable,
    // keys kept) and only then replaces playerProgressionState with it. None, with the previous
    // record kept, when there is no stored record; a record that does not read or sort throws,
    // the previous record kept whole.
    [[nodiscard]] Task<std::optional<PlayerProgressionState>> GetPlayerProgressionState();
    // The first unclaimed chest above "progression_1" in the record's order: (true, its key), or
    // (false, none) when none waits or no record was read.
    [[nodiscard]] std::pair<bool, std::optional<std::string>> IsThereAnyUnClaimedProgressionReward() const;
    // The record's items sorted by the level of each item's RewardName, stable; throws
    // std::runtime_error when the items are missing or a RewardName names no level.
    [[nodiscard]] static PlayerProgressionState SortProgressionItems(PlayerProgressionState state);

    // Coin leaderboards (progression/NakamaManagerLeaderboards.cpp): the last board read of each
    // period by user id in rank order (the player's own row in place, or after the top rows),
    // the end of its period as the server's ISO time ("" when that read found no board, none
    // before the first), and the prize table by board id.
    struct LeaderboardIDs {
        static inline const std::string Weekly = "total_earned_coins_weekly";
        static inline const std::string Monthly = "total_earned_coins_monthly";
        static inline const std::string Seasonal = "total_earned_coins_seasonal";
    };
    using LeaderboardRows = OrderedDictionary<std::string, LeaderboardUserData>;
    LeaderboardRows weeklyLeaderboardUserDataDictionary;
    LeaderboardRows monthlyLeaderboardUserDataDictionary;
    LeaderboardRows seasonalLeaderboardUserDataDictionary;
    std::optional<std::string> WeeklyExpireTimeString;
    std::optional<std::string> MonthlyExpireTimeString;
    std::optional<std::string> SeasonalExpireTimeString;
    std::map<std::string, LeaderboardRewardData> leaderboardRewardDataDictionary;
    // The top 100 records and the player's own; none (logged) when the listing fails.
    [[nodiscard]] Task<std::optional<LeaderboardRecordList>> GetLeaderboard(LeaderboardTypeEnum type);
    // A row from any board's record: the look from its metadata, with defaults for what it lacks.
    // Throws ServerJsonError for metadata that is no JSON object or a rank beyond 32 bits.
    [[nodiscard]] static LeaderboardUserData ProcessLeaderboardRecord(const LeaderboardRecord& record);
    // Reads the period's board into its map and expiry text; none when there is no board.
    [[nodiscard]] Task<std::optional<LeaderboardRows>> ProcessWeeklyLeaderboard();
    [[nodiscard]] Task<std::optional<LeaderboardRows>> ProcessMonthlyLeaderboard();
    [[nodiscard]] Task<std::optional<LeaderboardRows>> ProcessSeasonalLeaderboard();
    // "leaderboard_reward_data_list_items": replaces the prize table. A failed call or a reply
    // that is not a table of boards throws.
    [[nodiscard]] Task<void> GetLeaderboardRewardData();
    // The table's members read as prizes; throws ServerJsonError for a malformed one.
    [[nodiscard]] static std::map<std::string, LeaderboardRewardData> ReadLeaderboardRewardTable(
        const nlohmann::ordered_json& table);
    [[nodiscard]] std::optional<VirtualCurrency> GetLeaderboardRewardDataByRank(LeaderboardTypeEnum type,
                                                                                int32_t rank) const;
    [[nodiscard]] static std::optional<std::string> GetLeaderboardId(LeaderboardTypeEnum type);
    [[nodiscard]] static std::optional<VirtualCurrency> GetRewardForRank(const LeaderboardRewardData& data,
                                                                         int32_t rank);
    [[nodiscard]] static std::optional<VirtualCurrency> GetReward(const LeaderboardReward& reward);

    // ---- Referral (referral/NakamaManagerReferral*.cpp) --------------------------------------
    // The referral configuration by reward name, replaced whole by each fetch.
    std::map<std::string, ClaimableRewardData> claimableRewardDataReferralDictionary;
    // The players this player invited, by user id; entries are added or replaced, never dropped.
    std::map<std::string, ReferralInvitedPlayers> invitedPlayersDictionary;
    // By invited player's user id: the rewards that player earned for this player, by reward
    // name. A user's map is replaced by each read; users are never dropped.
    std::map<std::string, std::map<std::string, ReferralRewardItem>> userRewardsDictionary;
    // The player's notices of rewards that can be claimed now, replaced by each reload.
    std::vector<Notification> referralClaimableRewardsNotifications;
    // "referral_rewards_config_list_items": the reply payload as it came. A failed call throws.
    [[nodiscard]] Task<std::string> GetReferralRewardsConfigListItemsJson();
    // Fetches and replaces the configuration; a failed call or a reply that does not read
    // throws and keeps the old one.
    [[nodiscard]] Task<void> GetReferralRewardsConfigListItems();
    // The configuration of a reply payload: entries with no name, no type or a type other than
    // "referral", "progression" or "general" (case-sensitive) are dropped; coins, then gems,
    // each only when above 0. Throws ServerJsonError for a reply of the wrong shape.
    [[nodiscard]] static std::map<std::string, ClaimableRewardData> ProcessReferralRewardsConfigListItemsJson(
        const std::string& payloadJson);
    // The code as typed, JSON-encoded: (true, 200, "") when the server linked the inviter.
    [[nodiscard]] Task<StatusTriple> ReferralEnterCode(std::string referralCode);
    // Ask the server to bring its records up to date: first of the invited players, then, only
    // when that succeeded, of the level rewards they earned.
    [[nodiscard]] Task<StatusTriple> ReferralCheckInvitedPlayers();
    [[nodiscard]] Task<StatusTriple> ReferralCheckProgressionReward();
    // Read Referral/invited_players and Referral/rewards and merge them into the maps; no stored
    // object leaves the map as it was, a malformed one throws and leaves it whole.
    [[nodiscard]] Task<void> GetReferralInvitedPlayers();
    [[nodiscard]] Task<void> GetReferralRewards();
    // The checks in their order, then the claimable notices reloaded (code 1002, pages of 100).
    [[nodiscard]] Task<void> RefreshReferralRewards();
    // "claim_claimable_reward" for the invited player's reward: success carries the reply's
    // "message" text, or "{}" without one.
    [[nodiscard]] Task<StatusTriple> ClaimClaimableReward(std::string invitedUserID, ClaimableRewardData claimableRewardData);
    // Claims the record's reward, deletes its notice when one is held, and returns what the
    // server granted: coins, gems, then the cosmetic (by the catalogue's kind). None when the
    // server refused. A reward name missing from the configuration, an item the catalogue does
    // not hold or a malformed notice or reply throws.
    [[nodiscard]] Task<std::optional<std::vector<VirtualCurrency>>> ClaimReferralReward(ReferralRewardItem referralRewardItem);
    // The notice that somebody entered this player's code: the checks, the invited players read
    // again, a friend request to the sender only when that record lists the sender, the
    // claimable notices reloaded and ReceivedReferralInvited raised. Nobody awaits it.
    void HandleReferralInvited(Notification notification);
    static constexpr int32_t kReferralInvitedNotificationCode = 1001;
    // ---- Cash-reward tournament (tournament/NakamaManagerCashReward.cpp) ------------------------
    // The server owns every rule of the tournament; these hold what it last sent. A refused
    // join, quest read or claim keeps the last accepted player state. Failed calls and replies
    // that do not read throw NakamaException and change nothing; only the board read catches.
    static inline const std::string CRTournamentID = "cash_reward_tournament";
    // Quest definitions by id; a later load adds only ids not held yet.
    std::map<int32_t, CashRewardQuestData> cashRewardQuests;
    std::optional<CRRewardConfg> cRRewardConfig;  // replaced by each chest configuration load
    std::optional<PlayerCashRewardData> PalyerCashRewardData;
    std::map<std::string, bool> PhoneNumberRequests;  // user ids the server asks a phone number of
    bool IsPopupCashRewardIntroductionShown = false;
    bool IsPopupCashRewardWinnerShown = false;
    [[nodiscard]] Task<std::string> GetCashRewardQuestsConfigJson();
    [[nodiscard]] Task<void> GetCashRewardQuestsConfig();
    [[nodiscard]] static std::vector<CashRewardQuestData> ProcessCashRewardQuestsConfigJson(std::string_view text);
    [[nodiscard]] Task<std::string> GetCashRewardChestConfigJson();
    [[nodiscard]] Task<void> GetCashRewardChestConfig();
    [[nodiscard]] static CRRewardConfg ProcessCashRewardChestConfigJson(std::string_view text);
    [[nodiscard]] Task<std::string> GetPhoneNumberRequestsJson();
    [[nodiscard]] Task<void> GetPhoneNumberRequests();
    [[nodiscard]] static std::map<std::string, bool> ProcessPhoneNumberRequestsJson(std::string_view text);
    // Keeps the state of an accepted join; a refusal changes nothing.
    [[nodiscard]] Task<void> JoinCashRewardTournament();
    [[nodiscard]] Task<PlayerCashRewardReply> GetPlayerCRTournamentQuests();
    [[nodiscard]] Task<PlayerCashRewardReply> ClaimCRTournamentQuest(int32_t questId);
    [[nodiscard]] Task<PlayerCashRewardReply> ClaimCRTournamentChest(int32_t chestNumber);
    // The reply read as the triple; an accepted state is kept.
    PlayerCashRewardReply ExtractPlayerCashRewardData(const nlohmann::ordered_json& reply);
    // The top 100 records of the tournament and the player's own; none (logged) when the
    // listing fails.
    [[nodiscard]] Task<std::optional<LeaderboardRecordList>> GetCRTournamentLeaderboard();
    // (top rows, own rows); (none, none) without top records.
    using CRLeaderboardRows =
        std::pair<std::optional<std::vector<LeaderboardUserData>>, std::optional<std::vector<LeaderboardUserData>>>;
    [[nodiscard]] Task<CRLeaderboardRows> ProcessCRLeaderboard();
    // (true, 200) exactly when the server answers code 200. The number is never logged.
    [[nodiscard]] Task<std::pair<bool, int32_t>> RegisterPhoneNumber(std::string phoneNumber);
    [[nodiscard]] static std::pair<bool, int32_t> ExtractPhoneNumberRegistrationData(const nlohmann::ordered_json& reply);

    // ---- Friends (social/NakamaManagerFriends.cpp, social/NakamaManagerSuggestions.cpp) ------
    static inline const std::string kSuggestionsFriend = "_suggestionsFriend_";
    static constexpr int kSuggestionsFriendCountMax = 20;
    // Mutual friends by user id as last listed, each with the presence last heard; kept across a
    // re-login. Profile look-ups answer from it.
    std::map<std::string, FriendData> mutualFriendsDictionary;
    // A friend edge's state as the friends list asks for it; `All` filters nothing.
    enum class FriendState : int32_t { All = -1, MutualFriend = 0, SentInvitation = 1, ReceivedInvitation = 2, Banned = 3 };
    // The most mutual friends a player may have; a request beyond it is not sent.
    static constexpr size_t kMutualFriendsMax = 100;
    // Players met in online matches who are not friends yet, oldest first, at most 20; stored on
    // the phone for every account used on it.
    PlayerPrefsDictionary<NakamaUserData> suggestionsFriendDictionary{kSuggestionsFriend};
    // The first page of the player's friend edges in the server's order, at most `limit`.
    [[nodiscard]] Task<std::vector<Friend>> GetFriendsList(FriendState state, int32_t limit);
    // The mutual friends (at most 100), merged into mutualFriendsDictionary: a listed friend's
    // record is replaced and keeps its presence, a new one starts Offline. A reply shorter than
    // the limit is the whole list, so cached friends missing from it are dropped.
    [[nodiscard]] Task<std::vector<Friend>> GetFriendMutualList();
    [[nodiscard]] Task<std::vector<Friend>> GetFriendRequestList();
    // Asks `userId` (or the player named `username`) to be a friend, accepting their request when
    // they asked first, and refreshes the mutual friends; false, with a short message and nothing
    // sent, when the list is full.
    [[nodiscard]] Task<bool> SendFriendRequest(std::string userId);
    [[nodiscard]] Task<bool> SendFriendRequestByUsername(std::string username);
    // Deletes a cached mutual friend on the server, drops it, tells it through the server and
    // raises FriendRemoval; then, for any id, raises DeleteDirectChat and forgets the stored
    // direct chat. A refused deletion changes nothing.
    [[nodiscard]] Task<void> RemoveFriendByUserId(std::string userId);
    // Rejects a received request; an empty id does nothing.
    [[nodiscard]] Task<void> RemoveFriendRequestByUserID(std::string userId);
    // Drops the suggestions the player is friends with or has asked, and returns the rest.
    [[nodiscard]] Task<std::vector<std::pair<std::string, NakamaUserData>>> GetFriendSuggestionDictionary();
    void AddSuggestionsFriend(const std::string& userId, const NakamaUserData& profile);
    bool TryRemoveSuggestionsFriend(const std::string& userId);

    // ---- Presence (social/NakamaManagerPresence.cpp) ------------------------------------------
    // The friends the latest presence update concerned; the one object every FriendStatusUpdated
    // listener is handed, cleared and refilled by the next update.
    std::shared_ptr<FriendStatusTable> friendStatusDictionary = std::make_shared<FriendStatusTable>();
    void InitializeStatusEvents();
    // Sends the status's member name as the player's socket status, only while the socket is
    // connected and only when it differs from `status`, which it becomes once the server took
    // it. A failed send ends the task with NakamaException and keeps the old status.
    [[nodiscard]] Task<void> UpdateSelfStatus(FriendStatus status);
    // The status the server last took, none before the first: what a new send is compared with.
    std::optional<FriendStatus> lastSelfStatus;
    // Refreshes the mutual friends, follows them all, sets the presences the server reports and
    // raises FriendStatusUpdated.
    [[nodiscard]] Task<void> FollowAllFriends();
    [[nodiscard]] Task<void> FollowAPlayer(std::string userId);
    void SocketOnReceivedStatusPresence(const StatusPresenceEvent& presence);
    // A status text read case-sensitively; anything else, empty text included, is Offline.
    [[nodiscard]] static FriendStatus ExtractStatusFromString(const std::optional<std::string>& text);

    // ---- Chat envelope and direct chat (social/NakamaManagerChat.cpp, ...DirectChat.cpp) --------
    static inline const std::string kDirectChatChannelPersistentData = "_DirectChatChannelPersistentData_";
    // Writes a payload (its type name and its JSON text) to a joined channel inside the chat
    // envelope, or rewrites one message of the player's there, and answers the server's
    // acknowledgement. A closed socket or a refusal ends the task with NakamaException.
    [[nodiscard]] Task<ChannelMessageAck> SendChatMessage(std::string channelId, std::string typeName,
                                                          std::string payloadJson);
    [[nodiscard]] Task<ChannelMessageAck> UpdateChatMessage(std::string channelId, std::string messageId,
                                                            std::string typeName, std::string payloadJson);
    std::optional<Channel> directChatChannel;  // the latest joined direct channel
    // Friend's user id to the stored record of that direct chat, shared by every account.
    PlayerPrefsDictionary<DirectChatChannelPersistentData> directChatChannelPersistentDataDictionary{
        kDirectChatChannelPersistentData};
    // Friends whose direct messages no longer toast until their chat is opened (user ids).
    std::vector<std::string> mutedNotificationNakamaUsernameList;
    void InitializeChatChannelEvents();
    // Joins the persistent direct channel with `userId` and stores its record when there is none;
    // none, with a logged error, for an empty id.
    [[nodiscard]] Task<std::optional<Channel>> JoinDirectChatByUserId(std::string userId);
    // Joins every cached mutual friend's channel, one after the other, then forgets the stored
    // records of players who are no longer mutual friends. A failed join ends it there.
    [[nodiscard]] Task<void> JoinDirectChatAllMutualFriend();
    [[nodiscard]] Task<ChannelMessageList> ListChatChannelMessages(std::string channelId, int32_t limit, bool forward,
                                                                   std::optional<std::string> cursor);
    [[nodiscard]] Task<std::vector<ChannelMessage>> ListChatChannelMessages(Channel channel, int32_t limit);
    [[nodiscard]] Task<void> DeleteChatChannelMessage(std::string channelId, std::string messageId);
    [[nodiscard]] Task<void> DeleteChatChannelMessage(Channel channel, std::string messageId);
    // The channel's newest message, none when it has none.
    [[nodiscard]] Task<std::optional<ChannelMessage>> FetchLastMessage(std::string channelId);
    void SocketOnReceivedChannelMessage(const ChannelMessage& message);
    void SocketOnReceivedChannelPresence(const ChannelPresenceEvent& presence);

    // ---- Notification store and inbox markers (social/NakamaManagerNotifications.cpp) ---------
    // Received party invitations by notification id, with the invitation each carries.
    std::map<std::string, std::pair<Notification, PartyInviteData>> receivedPartyInviteDictionary;
    [[nodiscard]] Task<std::vector<Notification>> GetListOfNotifications(int32_t pageSize);
    // Every page, all codes or one: a listing stops at an empty page, an empty cursor or a cursor
    // it was given already.
    [[nodiscard]] Task<std::vector<Notification>> GetAllNotifications(int32_t pageSize);
    [[nodiscard]] Task<std::vector<Notification>> GetAllNotificationsByCode(int32_t code, int32_t pageSize);
    [[nodiscard]] Task<void> DeleteNotificationId(std::string notificationId);
    [[nodiscard]] Task<void> DeleteNotificationIds(std::vector<std::string> notificationIds);
    // Rebuilds receivedPartyInviteDictionary from the first page.
    [[nodiscard]] Task<void> FetchPartyInviteNotifications(int32_t pageSize);
    [[nodiscard]] std::string LastSeenInviteNotificationId() const;
    void LastSeenInviteNotificationId(const std::optional<std::string>& id);
    [[nodiscard]] std::string LastSeenFriendRequestNotificationUserID() const;
    void LastSeenFriendRequestNotificationUserID(const std::optional<std::string>& userId);
    static inline const std::string kLastSeenNotificationId = "_kLastSeenNotificationId_";
    static inline const std::string kLastSeenFriendRequestNotificationUserID = "_kLastSeenFriendRequestNotificationUserID_";

    // ---- Notification dispatch and sweep (social/NakamaManagerNotificationDispatch.cpp, ...) ---
    void InitializeNotificationEvents();
    // Starts the handler of the notification's code and returns at once.
    void SocketOnReceivedNotification(const Notification& notification);
    // Handles or deletes every stored notification by the code table, deleting in requests of
    // 100 ids; party invitations older than 120 minutes go.
    [[nodiscard]] Task<void> RevalidateNotifications();
    // A party invitation is swept once it is older than 120 minutes.
    [[nodiscard]] static bool PartyInvitationExpired(NakamaTimePoint created, NakamaTimePoint now);
    // The handlers the dispatcher and the sweep start; each owns its work and logs its failure.
    void HandleAcceptedToGroup(Notification notification);
    void HandleNotifyGroupRemoval(Notification notification);
    // True while a banned account's handler is taking the player back to the login, so the
    // closed socket's own reaction does not start a second login.
    bool accountBanLogoutRunning = false;

    // ---- Notifications sent by the client (social/NakamaManagerClientNotices.cpp) ------------
    [[nodiscard]] Task<void> NotifyFriendRemoval(std::string userId);
    [[nodiscard]] Task<void> NotifyGroupRemoval(std::string groupId);
    // Never fails towards the caller: without a session nothing is sent, a failure is logged.
    [[nodiscard]] Task<void> SendGroupNotification(std::string groupId, std::string subject, int32_t code,
                                                   std::string senderId, bool persistent);

    // ---- Groups and group chat (groups/) ------------------------------------------------------
    static constexpr int32_t DefaultGroupSize = 30;
    static constexpr int32_t DefaultGroupAdminLimit = 2;
    // The player's group and its joined chat channel; none without.
    std::optional<ApiGroup> group;
    std::optional<Channel> groupChatChannel;
    // The prices of creating and renaming a group, from the login's fetch; none when free or unread.
    std::optional<CurrencyData> CreateGroupCurrencyData;
    std::optional<CurrencyData> ChangeGroupNameCurrencyData;
    // "group_config_get": sets both prices. Failures reach the caller.
    [[nodiscard]] Task<void> GetGroupConfig();
    [[nodiscard]] Task<std::string> GetGroupConfigJson();
    // (create price, rename price) of a parsed reply; a price is the gem price when the server
    // gives one, else the coin price, else none. A value that is no number throws.
    [[nodiscard]] static std::pair<std::optional<CurrencyData>, std::optional<CurrencyData>> ProcessGroupJson(
        const nlohmann::ordered_json& config);
    [[nodiscard]] Task<bool> GroupNameExists(std::string name);
    // Reads the player's group (owner, deputy or member) into `group`; false, and none, without.
    [[nodiscard]] Task<bool> HasGroup();
    [[nodiscard]] Task<Channel> JoinGroupChat(ApiGroup group);
    [[nodiscard]] Task<GroupSettingOpsStatus> CreateGroup(std::string name, std::string description,
                                                          std::string groupLocation, bool open, std::string avatar);
    [[nodiscard]] Task<GroupSettingOpsStatus> UpdateGroup(std::string name, std::string description,
                                                          std::string groupLocation, bool open, std::string avatar,
                                                          std::string groupChannelID);
    [[nodiscard]] Task<GroupSettingOpsStatus> ChangeGroupName(std::string name, bool open, std::string groupChannelID);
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
    // The id of the newest group-chat message the player has seen, kept on the phone for every
    // account; empty text when none is stored, and an absent id stores empty text.
    static inline const std::string K_GROUP_CHAT_CHANNEL_PERSISTENT_DATA_MESSAGE_ID =
        "_GroupChatChannelPersistentData_MessageID_";
    [[nodiscard]] std::string LastSeenGroupChatChannelMessageId() const;
    void LastSeenGroupChatChannelMessageId(const std::optional<std::string>& messageId);
    // Refreshes the group and rejoins its chat; true when the chat's newest message is not the
    // last one seen. Errors reach the caller.
    [[nodiscard]] Task<bool> CheckForNotSeenGroupChatChannelMessage();
    // Posts a payload (type name and JSON text) into a group's chat through the server, which
    // sends it as this player's; the server's failures are only logged.
    [[nodiscard]] Task<void> SendGroupJoinRequest(std::string groupID, std::string typeName, std::string dataJson);
    // Has the server remove one message of a group's chat; never fails, failures are logged.
    [[nodiscard]] Task<void> DeleteGroupChatMessage(std::string groupID, std::string messageId);

    // ---- Group membership (groups/NakamaManagerGroupMembership.cpp) ---------------------------
    // Whether the player `userID` is in a group (owner, deputy or member), with the server's
    // JSON of that group and state when it names one. Never fails: a failure is logged and
    // answers (false, none).
    [[nodiscard]] Task<std::pair<bool, std::optional<std::string>>> UserHasAnyGroup(std::string userID);
    // Groups whose name holds the term (at most 30). A term with the server's wildcard or escape
    // characters is refused: nothing is sent and the list is empty.
    [[nodiscard]] Task<std::vector<ApiGroup>> SearchForGroups(std::string searchTerm);
    // Up to 30 groups with room for one more, largest first; empty without a session.
    [[nodiscard]] Task<std::vector<ApiGroup>> GetRandomGroups();
    // The group's users (at most 100) in the state given; None lists every state.
    [[nodiscard]] Task<std::vector<GroupUser>> GetGroupMembersList(std::string groupId, GroupMemberStatus status);
    [[nodiscard]] Task<std::vector<GroupUser>> GetGroupMembersList(ApiGroup listed, GroupMemberStatus status);
    // The player's own state in the current group; None without a group or outside it.
    [[nodiscard]] Task<GroupMemberStatus> GetSelfGroupMemberStatus();
    // The user names of the group's members online now, join requests left out.
    [[nodiscard]] Task<std::vector<std::string>> GetOnlineGroupUsers(ApiGroup listed);
    // Adds `userID` to the current group unless the player is in a group already: false then.
    // A membership check that fails reaches the caller and adds nobody.
    [[nodiscard]] Task<bool> AcceptJoinRequestToGroup(std::string userID);
    // Promotes unless the group has DefaultGroupAdminLimit deputies already: false then.
    [[nodiscard]] Task<bool> PromotePlayer(std::string userID);
    [[nodiscard]] Task<bool> DemotePlayer(std::string userID);
    [[nodiscard]] Task<bool> KickMember(std::string userID);
    // Sends the members the removal notice first, then deletes; `group` becomes none.
    [[nodiscard]] Task<void> DeleteGroup(std::string groupId);
    [[nodiscard]] Task<void> LeaveGroup(std::string groupId);
    // The player's group when in one already; the target once joined when it is open; none
    // when it is closed and the request was posted (or refused, which is only logged).
    [[nodiscard]] Task<std::optional<ApiGroup>> JoinGroup(ApiGroup target);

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

    // Keeps `kept` as the session: saved, and the player's user id and name taken from it.
    // Throws std::runtime_error when the session cannot be saved.
    void KeepSession(NakamaSession kept);
    // The same in two halves, so the login's next calls overlap the save: the session is kept
    // and its save begun, and FinishKeepingSession waits for that save and throws as KeepSession
    // does when it failed.
    void StartKeepingSession(NakamaSession kept);
    void FinishKeepingSession();
    bool renewingSession = false;  // a LiveSession renewal is under way; others wait for it

    friend struct NakamaManagerConnection;
    friend struct NakamaManagerSessionLife;
};
