// NakamaManager's match section: the socket's match events republished on the event broker,
// joining, leaving, sending match messages, and the probe of the stored last match.
#include <memory>
#include <utility>

#include "framework/core/EventBroker.h"
#include "framework/core/GlobalLogger.h"
#include "framework/settings/PlayerPrefsData.h"
#include "framework/core/ServiceLocator.h"
#include "match/MatchMessageCodec.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/NakamaManager.h"

namespace {

std::shared_ptr<EventBroker> Broker() { return ServiceLocator::TryFind<EventBroker>(); }

std::string MatchStateText(const ::MatchData& state) {
    return "op code " + std::to_string(state.opCode) + ", data " + state.data;
}

}  // namespace

void NakamaManager::InitializeMatchEvents() {
    if (!socket) return;
    // The facade may go while the socket lives on (a send holds it): the handlers check first.
    std::weak_ptr<int> alive = matchLife;
    socket->onMatchmakerMatched.Add([this, alive](const MatchmakerMatched& matched) {
        if (!alive.expired()) SocketOnReceivedMatchmakerMatched(matched);
    });
    socket->onMatchPresence.Add([this, alive](const MatchPresenceEvent& presence) {
        if (!alive.expired()) SocketOnReceivedMatchPresence(presence);
    });
    socket->onMatchData.Add([this, alive](const ::MatchData& state) {
        if (!alive.expired()) SocketOnReceivedMatchState(state);
    });
}

void NakamaManager::SocketOnReceivedMatchPresence(const MatchPresenceEvent& presence) {
    std::string joins;
    for (const auto& p : presence.joins) joins += (joins.empty() ? "" : ",") + p.username;
    std::string leaves;
    for (const auto& p : presence.leaves) leaves += (leaves.empty() ? "" : ",") + p.username;
    GlobalLogger::Log("SocketOnReceivedMatchPresence " +
                      nlohmann::ordered_json{{"match_id", presence.matchId}, {"joins", joins}, {"leaves", leaves}}.dump());
    auto broker = Broker();
    if (broker && broker->SocketOnReceivedMatchPresence.HasListeners()) broker->SocketOnReceivedMatchPresence.Raise(presence);
}

void NakamaManager::SocketOnReceivedMatchState(const ::MatchData& state) {
    GlobalLogger::Log("SocketOnReceivedMatchState " + MatchStateText(state));
    auto broker = Broker();
    if (broker && broker->SocketOnReceivedMatchState.HasListeners()) broker->SocketOnReceivedMatchState.Raise(state);
}

namespace {

// The bodies of the join and the leave. They run as the facade's own work (see below); the
// facade may still go while they wait, so they touch it only while its match life lasts.
Task<void> JoinById(NakamaManager& self, std::string matchId) {
    GlobalLogger::Log("JoinMatch matchId " + matchId);
    if (self.currentMatch) co_return;
    if (!self.socket) throw NakamaException(NakamaError::Disconnected("no socket"));
    std::weak_ptr<int> alive = self.matchLife;
    std::shared_ptr<NakamaSocket> joining = self.socket;
    auto result = co_await joining->JoinMatch(std::move(matchId));
    Match match = std::move(result).ValueOrThrow();
    if (alive.expired()) co_return;
    self.matchmakerTicket.reset();
    self.partyMatchmakerTicket.reset();
    self.currentMatch = match;
    NakamaManager::MatchData stored;
    stored.matchAuthoritative = match.authoritative;
    stored.matchId = match.matchId;
    stored.matchLabel = match.label.value_or(std::string());
    PlayerPrefsData::SetLastMatchData(stored);
}

Task<void> JoinMatched(NakamaManager& self, MatchmakerMatched matched) {
    if (!self.socket) throw NakamaException(NakamaError::Disconnected("no socket"));
    std::weak_ptr<int> alive = self.matchLife;
    std::shared_ptr<NakamaSocket> joining = self.socket;
    auto result = matched.matchId.empty() ? co_await joining->JoinMatchByToken(matched.token)
                                          : co_await joining->JoinMatch(matched.matchId);
    Match match = std::move(result).ValueOrThrow();
    if (alive.expired()) co_return;
    self.matchmakerTicket.reset();
    self.partyMatchmakerTicket.reset();
    self.currentMatch = match;
}

Task<void> Leave(NakamaManager& self) {
    if (!self.currentMatch) co_return;
    if (!self.IsConnected || !self.socket) {
        self.currentMatch.reset();
        co_return;
    }
    std::weak_ptr<int> alive = self.matchLife;
    std::shared_ptr<NakamaSocket> leaving = self.socket;
    auto result = co_await leaving->LeaveMatch(self.currentMatch->matchId);
    result.ValueOrThrow();
    if (!alive.expired()) self.currentMatch.reset();
}

}  // namespace

// Joining and leaving are the facade's own work, never that of the screen or task that asked:
// a screen that goes while the server answers (a leave confirmed from its settings dialog)
// would otherwise drop the frame that records the outcome, and the facade would hold a match
// it is no longer in, so the next join returns at once without joining.
Task<void> NakamaManager::JoinMatch(std::string matchId) {
    return StartOwned(ownedWork.Token(), [&] { return JoinById(*this, std::move(matchId)); });
}

Task<void> NakamaManager::JoinMatch(MatchmakerMatched matched) {
    return StartOwned(ownedWork.Token(), [&] { return JoinMatched(*this, std::move(matched)); });
}

Task<void> NakamaManager::LeaveMatch() {
    return StartOwned(ownedWork.Token(), [&] { return Leave(*this); });
}

namespace {

void Send(const std::shared_ptr<NakamaSocket>& socket, const std::string& matchId, MatchOpCodes opCode,
          std::string body) {
    if (!socket) {
        GlobalLogger::LogWarning("SendMatchState " + MemberName(opCode) + " failed: no socket");
        return;
    }
    auto sent = socket->SendMatchData(matchId, ToNumber(opCode), std::move(body));
    if (!sent.ok()) GlobalLogger::LogWarning("SendMatchState " + MemberName(opCode) + " failed: " + sent.error.ToString());
}

}  // namespace

template <typename Message>
void NakamaManager::SendMatchState(MatchOpCodes opCode, const Message& message) {
    if (!currentMatch) return;
    Send(socket, currentMatch->matchId, opCode, MatchMessageCodec::Encode(message));
}

void NakamaManager::SendMatchState(MatchOpCodes opCode) {
    if (!currentMatch) return;
    Send(socket, currentMatch->matchId, opCode, std::string());
}

// The records a client sends.
template void NakamaManager::SendMatchState(MatchOpCodes, const WaitForSelectFinishedMessage&);
template void NakamaManager::SendMatchState(MatchOpCodes, const PlayerLeftMatchMessage&);
template void NakamaManager::SendMatchState(MatchOpCodes, const PlayerPrintBoardMessage&);
template void NakamaManager::SendMatchState(MatchOpCodes, const HintMessage&);
template void NakamaManager::SendMatchState(MatchOpCodes, const VoiceChatMessage&);
template void NakamaManager::SendMatchState(MatchOpCodes, const StickerMessage&);
template void NakamaManager::SendMatchState(MatchOpCodes, const ChatMessage&);

Task<std::pair<MatchJoinAttemptErrorType, std::optional<NakamaManager::MatchData>>> NakamaManager::TryRejoinMatch() {
    GlobalLogger::Log("TryRejoinMatch called");
    auto stored = PlayerPrefsData::LastMatchData();
    const std::string storedText =
        stored ? nlohmann::ordered_json{{"matchAuthoritative", stored->matchAuthoritative},
                                        {"matchId", stored->matchId},
                                        {"matchLabel", stored->matchLabel},
                                        {"playerID", ToNumber(stored->playerID)}}
                     .dump()
               : "null";
    GlobalLogger::Log("TryRejoinMatch matchData " + storedText);
    std::string message;
    std::string fullText;
    try {
        if (!stored) throw NakamaException(NakamaError::Decode("no stored match"));
        std::weak_ptr<int> alive = matchLife;
        co_await JoinMatch(stored->matchId);
        if (alive.expired()) co_return std::pair{MatchJoinAttemptErrorType::MatchClosed, std::nullopt};
        co_await LeaveMatch();
        GlobalLogger::Log("TryRejoinMatch JoinMatch matchData.matchId " + stored->matchId);
        co_return std::pair{MatchJoinAttemptErrorType::OK, stored};
    } catch (const NakamaException& error) {
        fullText = error.what();
        message = error.Error().message;
    } catch (const std::exception& error) {
        fullText = message = error.what();
    }
    GlobalLogger::Log("TryRejoinMatch Exception " + fullText);
    GlobalLogger::Log("TryRejoinMatch Exception Message " + message);
    // The server's words for a player without hearts, exactly.
    if (message == "health is <= 0") co_return std::pair{MatchJoinAttemptErrorType::InsufficientHealth, std::nullopt};
    co_return std::pair{MatchJoinAttemptErrorType::MatchClosed, std::nullopt};
}
