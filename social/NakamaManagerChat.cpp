// NakamaManager's chat writing: a payload goes into a channel inside the chat envelope, a JSON
// object of "TYPE" (the payload's type name) and "DATA" (the payload's JSON carried as text), the
// form every reader of the chat history expects.
#include <memory>
#include <string>
#include <utility>

#include "sdk/nakama/NakamaError.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/NakamaManager.h"
#include "social/ChatEnvelope.h"

namespace {

std::string Envelope(std::string typeName, std::string payloadJson) {
    return ChatEnvelope{std::move(typeName), std::move(payloadJson)}.ToJson();
}

std::shared_ptr<NakamaSocket> SocketOrThrow(const std::shared_ptr<NakamaSocket>& socket) {
    if (!socket) throw NakamaException(NakamaError::Disconnected("no socket"));
    return socket;
}

}  // namespace

Task<ChannelMessageAck> NakamaManager::SendChatMessage(std::string channelId, std::string typeName,
                                                       std::string payloadJson) {
    // The socket is held here, so the write finishes even when a reset drops this facade.
    std::shared_ptr<NakamaSocket> sending = SocketOrThrow(socket);
    auto writing = sending->WriteChatMessage(std::move(channelId), Envelope(typeName, payloadJson));
    auto result = co_await std::move(writing);
    co_return std::move(result).ValueOrThrow();
}

Task<ChannelMessageAck> NakamaManager::UpdateChatMessage(std::string channelId, std::string messageId,
                                                         std::string typeName, std::string payloadJson) {
    std::shared_ptr<NakamaSocket> sending = SocketOrThrow(socket);
    auto rewriting = sending->UpdateChatMessage(std::move(channelId), std::move(messageId), Envelope(typeName, payloadJson));
    auto result = co_await std::move(rewriting);
    co_return std::move(result).ValueOrThrow();
}
