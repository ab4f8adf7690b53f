// NakamaManager's remote calls: a procedure over the socket or over HTTP, its reply parsed as a
// JSON object, and the status-triple form most actions use. Payloads are always written by the
// JSON writer, so a player's text in them stays text.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "framework/core/GlobalLogger.h"
#include "sdk/nakama/NakamaClient.h"
#include "sdk/nakama/NakamaSocket.h"
#include "server/NakamaManager.h"
#include "server/ServerJson.h"

namespace {

using json = nlohmann::ordered_json;

json ReplyObject(const std::string& id, const std::string& payload) {
    auto parsed = ReadServerJson<json>(id, [&] { return ServerJson::ParseObject(payload, "reply"); });
    return std::move(parsed).ValueOrThrow();
}

[[noreturn]] void Fail(const std::string& id, const NakamaError& error) {
    GlobalLogger::LogError(id + ": " + error.ToString());
    throw NakamaException(error);
}

}  // namespace

Task<json> NakamaManager::CallRpc(std::string id, std::optional<json> payload) {
    // The socket is held here, so the call finishes even when a reset drops this facade.
    std::shared_ptr<NakamaSocket> calling = socket;
    if (!calling || !calling->IsConnected()) Fail(id, NakamaError::Disconnected("the socket is not connected"));
    auto sending = calling->Rpc(id, payload ? payload->dump() : std::string());
    auto reply = co_await std::move(sending);
    if (!reply.ok()) Fail(id, reply.error);
    co_return ReplyObject(id, reply.value.payload);
}

Task<std::string> NakamaManager::CallRpcPayload(std::string id, std::optional<json> payload) {
    std::shared_ptr<NakamaSocket> calling = socket;
    if (!calling || !calling->IsConnected()) Fail(id, NakamaError::Disconnected("the socket is not connected"));
    auto sending = calling->Rpc(id, payload ? payload->dump() : std::string());
    auto reply = co_await std::move(sending);
    if (!reply.ok()) Fail(id, reply.error);
    co_return std::move(reply.value.payload);
}

Task<json> NakamaManager::CallHttpRpc(std::string id, json payload) {
    auto living = LiveSession();
    const LiveLogin login = co_await std::move(living);
    const std::shared_ptr<NakamaClient>& calling = login.client;
    const NakamaSession& current = login.session;
    auto sending = calling->Rpc(current, id, payload.dump());
    auto reply = co_await std::move(sending);
    if (!reply.ok()) Fail(id, reply.error);
    co_return ReplyObject(id, reply.value.payload);
}

Task<StatusTriple> NakamaManager::CallRpcStatus(std::string id, std::optional<json> payload, StatusMessages messages) {
    std::shared_ptr<NakamaSocket> calling = socket;
    if (!calling || !calling->IsConnected()) Fail(id, NakamaError::Disconnected("the socket is not connected"));
    auto sending = calling->Rpc(id, payload ? payload->dump() : std::string());
    auto reply = co_await std::move(sending);
    if (!reply.ok()) Fail(id, reply.error);
    co_return ReadStatusTriple(reply.value.payload, messages, id).ValueOrThrow();
}
