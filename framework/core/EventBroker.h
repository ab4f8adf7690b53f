#pragma once
// The application-wide events: raised once by the game-server facade, the coordinator or a
// screen, heard by every open screen that cares, without either side knowing the other. Raisers
// test HasListeners() first and raise only into a slot that has one.
//
// Eight events have exactly one listener, which owns the event while it lives and attaches by
// assignment (AssignedEvent); the others are shared, each listener adding and removing itself.
// One broker exists per service registry: a reset builds a new, empty one.
// Payloads are declared only: a raiser or listener includes the records it passes.
#include <memory>
#include <string>
#include <vector>

#include "board/PlayerID.h"
#include "framework/core/BrokerEvent.h"
#include "framework/core/IService.h"
#include "social/FriendStatus.h"

// The game-server client's socket messages (sdk/nakama/NakamaRealtimeTypes.h).
struct ChannelMessage;
struct ChannelPresenceEvent;
struct Match;
struct MatchData;
struct MatchmakerMatched;
struct MatchPresenceEvent;
struct Notification;
// The records of later subsystems; their owners define them.
struct FailedPurchase;
struct NakamaUserData;
struct SuccessPurchase;
struct Wallet;
enum class PartyOpCodes : int32_t;
struct PartyPlayer;
struct PartyInviteData;

class EventBroker : public IService {
public:
    BrokerEvent<const Match&> OnFoundMatch;  // raised by nobody
    AssignedEvent<const MatchmakerMatched&> SocketOnReceivedMatchmakerMatched;
    AssignedEvent<const MatchData&> SocketOnReceivedMatchState;
    AssignedEvent<const MatchPresenceEvent&> SocketOnReceivedMatchPresence;
    AssignedEvent<PartyOpCodes, const std::string&> SocketOnReceivedPartyData;  // op code, data bytes
    AssignedEvent<const std::vector<PartyPlayer>&> SocketOnReceivedPartyPresenceJoined;
    AssignedEvent<const std::vector<PartyPlayer>&> SocketOnReceivedPartyPresenceLeaved;
    BrokerEvent<const ChannelMessage&> SocketOnReceivedChannelMessage;
    BrokerEvent<const ChannelPresenceEvent&> SocketOnReceivedChannelPresence;
    BrokerEvent<const std::string&> DeleteDirectChat;  // a friend's user id
    // The facade's own wallet: a listener that keeps it sees later changes.
    BrokerEvent<const std::shared_ptr<Wallet>&> WalletUpdated;
    BrokerEvent<> SelfNakamaUserDataUpdated;
    // The facade's whole presence table, the live object.
    BrokerEvent<const std::shared_ptr<FriendStatusTable>&> FriendStatusUpdated;
    BrokerEvent<const std::string&> FriendRemoval;  // a friend's user id
    BrokerEvent<const NakamaUserData&> ReceivedNewFriendRequestNotification;
    BrokerEvent<> ReceivedFriendRequestAcceptedNotification;
    BrokerEvent<const PartyInviteData&> OnReceivedNewPartyInvitation;
    BrokerEvent<const Notification&> ReceivedReferralInvited;
    AssignedEvent<PlayerID, bool> SetMuteOtherByPlayerID;  // seat, the new muted state
    BrokerEvent<> OnSocketClosed;
    AssignedEvent<> AppGainedFocus;
    BrokerEvent<const SuccessPurchase&> ZarinpalPurchaseSuccess;
    BrokerEvent<const FailedPurchase&> ZarinpalPurchaseFailed;
};
