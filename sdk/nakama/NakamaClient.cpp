/*
 * Turns typed calls on the game server's API into HTTP requests and the replies into NakamaResult
 * values. A method fills a Call with route, query, JSON body and authorisation, Start makes an
 * HttpRequest of it and hands it to the transport, and Finish awaits the response and has
 * Interpret sort it into a value or an error. A body with text that is not UTF-8 ends in Refused
 * before anything is sent. The methods are plain functions that copy the token out of the session,
 * so the session need not outlive the call that takes it.
 */
#include "sdk/nakama/NakamaClient.h"

#include <utility>

#include "engine/Console.h"
#include "sdk/nakama/NakamaApiRecords.h"
#include "sdk/nakama/NakamaJson.h"
#include "sdk/nakama/UrlEncoding.h"

using NakamaJson::Json;
namespace records = NakamaApiRecords;

// One API call before it becomes an HttpRequest. The methods below fill it by position (method,
// path, query, body, serverKey, token), so moving or inserting a field silently shifts what those
// initialisers mean.
struct NakamaClient::Call {
    std::string method;
    std::string path;  // percent-encoded
    std::vector<std::pair<std::string, std::string>> query;
    std::string body;
    bool serverKey = false;  // Basic with the server key; otherwise the session's bearer token
    std::string token;

    // What a log line names: the method and path, never the query, the body or the headers.
    [[nodiscard]] std::string What() const { return method + " " + path; }
};

namespace {

using Query = std::vector<std::pair<std::string, std::string>>;

// "/v2/group/" + PercentEncode(id) + "/join", from segments that are literal or outside text.
std::string Path(std::initializer_list<std::string_view> literalThenValues) {
    // Parts alternate, starting with a literal: the first and third go in as they are, the second
    // and fourth are encoded. {"/v2/group/", "a b", "/join"} gives "/v2/group/a%20b/join". Two
    // literals in a row would get the second one encoded, slashes and all, so join them into one
    // part instead.
    std::string path;
    bool literal = true;
    for (auto part : literalThenValues) {
        path += literal ? std::string(part) : PercentEncode(part);
        literal = !literal;
    }
    return path;
}

void AddList(Query& query, const char* key, const std::vector<std::string>& values) {
    // A list is sent by repeating its key: ids {"a", "b"} become ids=a&ids=b. An empty list adds
    // nothing to the query.
    for (const auto& value : values) query.emplace_back(key, value);
}
template <typename T>
void AddOptional(Query& query, const char* key, const std::optional<T>& value) {
    // The test is whether the value is set, not whether it is zero, so a limit of 0 is still sent.
    // This is for numbers: std::to_string would write a bool as 1 or 0, which is why flags go
    // through BoolText.
    if (value) query.emplace_back(key, std::to_string(*value));
}
void AddText(Query& query, const char* key, const std::string& value) {
    // Empty text means "not given" here, so a caller cannot send an empty parameter through this
    // helper.
    if (!value.empty()) query.emplace_back(key, value);
}
const char* BoolText(bool value) { return value ? "true" : "false"; }

Json VarsJson(const std::map<std::string, std::string>& vars) {
    // Starts as an explicit object, because a default Json is null and would stay null for an
    // empty map.
    Json object = Json::object();
    for (const auto& [key, value] : vars) object[key] = value;
    return object;
}

void Log(const std::string& what, const NakamaError& error) {
    Console::Warning("nakama: " + what + " failed: " + error.ToString());
}

// The server's error body, {"code":…,"message":…} (RPC errors add "error"), read leniently:
// whatever it holds, the caller gets the HTTP status.
NakamaError ServerError(const HttpResponse& response) {
    // Runs outside the try block of Interpret, so each field's type is checked before get, which
    // would throw on a mismatch. Whatever does not fit is passed over: the code then stays 0 and
    // the message empty.
    int code = 0;
    std::string message;
    if (auto body = NakamaJson::Parse(response.body); body && body->is_object()) {
        if (auto c = body->find("code"); c != body->end() && c->is_number_integer()) code = c->get<int>();
        if (auto m = body->find("message"); m != body->end() && m->is_string()) message = m->get<std::string>();
        // "error" is used only when "message" gave no text: {"message":"","error":"boom"} yields
        // "boom".
        if (auto e = body->find("error"); message.empty() && e != body->end() && e->is_string()) {
            message = e->get<std::string>();
        }
    }
    // The caller gets some text even for a body that is not JSON: status 502 with an HTML page
    // becomes code 0 and "HTTP 502".
    if (message.empty()) message = "HTTP " + std::to_string(response.status);
    return NakamaError::Server(static_cast<int>(response.status), code, std::move(message));
}

// What a finished request means for its caller. `decode` reads the reply's JSON object and
// may throw NakamaDecodeError.
template <typename T, typename Decode>
NakamaResult<T> Interpret(HttpResponse& response, const std::string& what, Decode& decode) {
    // The error returns below all go through this lambda, so a failed request is logged once,
    // here, and callers need not log it again.
    auto fail = [&](NakamaError error) {
        Log(what, error);
        return NakamaResult<T>(std::move(error));
    };
    // Only Completed goes on to the status check. TooLarge counts as a decode error because an
    // answer did come but was cut off, while a cancelled request is reported like a broken
    // connection, as a transport error.
    switch (response.outcome) {
        case HttpResponse::Outcome::Completed: break;
        case HttpResponse::Outcome::TimedOut: return fail(NakamaError::Timeout(response.error));
        case HttpResponse::Outcome::TooLarge: return fail(NakamaError::Decode(response.error));
        case HttpResponse::Outcome::Failed:
        case HttpResponse::Outcome::Cancelled: return fail(NakamaError::Transport(response.error));
    }
    // Any status outside 200 to 299 is an error, redirects included: 204 passes, 302 does not. The
    // body is then read as an error body and never reaches decode.
    if (response.status < 200 || response.status >= 300) return fail(ServerError(response));
    try {
        // For a call without a result, decode is not run at all; the branch only checks the form
        // of the reply. The choice has to be made at compile time, since NakamaResult<void> has no
        // value to build from decode.
        if constexpr (std::is_void_v<T>) {
            // An empty reply is {}; anything else must still be a JSON object.
            if (!response.body.empty()) (void)NakamaJson::ParseObject(response.body);
            return {};
        } else {
            // The parse and the decoder both run inside the try, so whatever standard exception
            // they throw ends as an error in the result and does not leave the awaiting task.
            return NakamaResult<T>(decode(NakamaJson::ParseObject(response.body)));
        }
    } catch (const NakamaDecodeError& e) {
        return fail(NakamaError::Decode(e.what()));
    } catch (const NakamaException& e) {
        // Keeps the error the exception carries, such as the one DecodeSession passes on from
        // NakamaSession::Restore, instead of turning it into a decode error.
        return fail(e.Error());
    } catch (const std::exception& e) {
        // Stands last because it matches everything derived from std::exception and would hide
        // more specific handlers placed after it.
        return fail(NakamaError::Decode(e.what()));
    }
}

// Awaits the request and reads its reply. A free coroutine holding only its own copies: it
// may finish after the client is gone.
template <typename T, typename Decode>
Task<NakamaResult<T>> Finish(Task<HttpResponse> pending, std::string what, Decode decode) {
    // The parameters are taken by value so that they live in the coroutine's frame across this
    // wait. For the same reason a decode passed in must own what it uses and capture nothing by
    // reference.
    HttpResponse response = co_await pending;
    NakamaResult<T> result = Interpret<T>(response, what, decode);
    co_return result;
}

Task<NakamaResult<>> FinishEmpty(Task<HttpResponse> pending, std::string what) {
    // The lambda only satisfies the template; with void as the result type Interpret does not call
    // it.
    return Finish<void>(std::move(pending), std::move(what), [](const Json&) {});
}

// A request refused before it is sent (a body that cannot be written as JSON).
template <typename T>
Task<NakamaResult<T>> Refused(const std::string& what, const std::string& why) {
    // Gives the caller the same shape as a failed request: a logged transport error in a task that
    // already holds its result. The reasons passed in are fixed phrases, so the text that could
    // not be sent does not reach the log.
    NakamaError error = NakamaError::Transport("not sent: " + why);
    Log(what, error);
    return FromResult(NakamaResult<T>(std::move(error)));
}

// JSON text of a request body; nullopt when it holds text that is not UTF-8.
std::optional<std::string> BodyText(const Json& body) {
    // dump checks strings as it writes them and throws type_error on invalid UTF-8, for example a
    // lone byte 0xFF. Catching it here turns bad input into a result the caller can handle; other
    // exceptions pass through.
    try {
        return body.dump();
    } catch (const Json::type_error&) {
        return std::nullopt;
    }
}

NakamaSession DecodeSession(const Json& object) {
    // Absent fields read as defaults, so it is left to Restore to judge whether the tokens make a
    // session. Its error is thrown because a decoder can only return a value; Interpret catches it
    // and puts it in the result.
    auto session = NakamaSession::Restore(NakamaJson::ReadString(object, "token"),
                                          NakamaJson::ReadString(object, "refresh_token"),
                                          NakamaJson::ReadBool(object, "created"));
    if (!session.ok()) throw NakamaException(session.error);
    return std::move(session.value);
}

}  // namespace

// The loop is passed straight to the transport, so null means the current loop here too.
NakamaClient::NakamaClient(NakamaConnectionSettings settings, MainLoop* loop)
    : settings(std::move(settings)), transport(std::make_unique<HttpTransport>(loop)) {}

// When the transport goes, requests still running complete as Cancelled, and Finish then hands
// their callers a transport error. This is why Finish must not touch the client.
NakamaClient::~NakamaClient() = default;

// Copies what it needs out of the call into the request, so the caller's local Call may go out of
// scope as soon as the task is returned.
Task<HttpResponse> NakamaClient::Start(const Call& call) {
    HttpRequest request;
    request.method = call.method;
    // The path is appended unchanged: it must already be encoded, and encoding it again here would
    // turn each % into %25.
    request.url = settings.BaseUrl() + call.path;
    // The first pair is joined with '?' and later ones with '&': limit 10 and cursor "a b" give
    // ?limit=10&cursor=a%20b. With no pairs, no '?' is added.
    char separator = '?';
    for (const auto& [key, value] : call.query) {
        request.url += separator + PercentEncode(key) + "=" + PercentEncode(value);
        separator = '&';
    }
    request.body = call.body;
    request.timeoutSeconds = settings.timeoutSeconds;
    request.trustedCertificatesPem = settings.trustedCertificatesPem;
    request.maxResponseBytes = settings.maxReplyBytes;
    request.headers.emplace_back("Accept", "application/json");
    // Depends on the text and not on the method, so a POST whose parameters are all in the query
    // goes without a content type, while a body of {} gets one.
    if (!call.body.empty()) request.headers.emplace_back("Content-Type", "application/json");
    if (call.serverKey) {
        // Basic credentials are "user:password" in Base64. The server key is the user and the
        // password is empty, hence the trailing colon, which must stay: "key:" becomes a2V5Og==.
        request.headers.emplace_back("Authorization", "Basic " + NakamaJson::Base64Encode(settings.serverKey + ":"));
    } else if (!call.token.empty()) {
        // With neither the server key nor a token, the request goes out without an Authorization
        // header.
        request.headers.emplace_back("Authorization", "Bearer " + call.token);
    }
    return transport->Send(std::move(request));
}

// --- sessions

Task<NakamaResult<NakamaSession>> NakamaClient::AuthenticateDevice(std::string deviceId, bool create,
                                                                   std::string username, Vars vars) {
    // There is no session yet, so serverKey is true and the token empty. create is written out
    // even when false, so the request never leaves that choice open.
    Call call{"POST", "/v2/account/authenticate/device", {{"create", BoolText(create)}}, {}, true, {}};
    AddText(call.query, "username", username);
    // The double braces make an object: the JSON library reads a list of two-item lists that each
    // start with a string as key and value pairs. The same form is used for the other bodies.
    Json body{{"id", std::move(deviceId)}};
    if (!vars.empty()) body["vars"] = VarsJson(vars);
    auto text = BodyText(body);
    if (!text) return Refused<NakamaSession>(call.What(), "the device id is not UTF-8");
    call.body = std::move(*text);
    return Finish<NakamaSession>(Start(call), call.What(), DecodeSession);
}

Task<NakamaResult<NakamaSession>> NakamaClient::AuthenticateEmail(std::string email, std::string password,
                                                                  bool create, std::string username, Vars vars) {
    // Works like the device sign-in, with the credentials in the body. That keeps them out of the
    // URL and out of What(), and so out of the log line for a failure; the username is a query
    // parameter.
    Call call{"POST", "/v2/account/authenticate/email", {{"create", BoolText(create)}}, {}, true, {}};
    AddText(call.query, "username", username);
    Json body{{"email", std::move(email)}, {"password", std::move(password)}};
    if (!vars.empty()) body["vars"] = VarsJson(vars);
    auto text = BodyText(body);
    if (!text) return Refused<NakamaSession>(call.What(), "the e-mail or password is not UTF-8");
    call.body = std::move(*text);
    return Finish<NakamaSession>(Start(call), call.What(), DecodeSession);
}

Task<NakamaResult<NakamaSession>> NakamaClient::SessionRefresh(const NakamaSession& session, Vars vars) {
    // Authorised with the server key and not with the session's own token, so it does not depend
    // on that token still being accepted. The refresh token travels in the body under "token".
    Call call{"POST", "/v2/account/session/refresh", {}, {}, true, {}};
    Json body{{"token", session.RefreshToken()}};
    if (!vars.empty()) body["vars"] = VarsJson(vars);
    auto text = BodyText(body);
    if (!text) return Refused<NakamaSession>(call.What(), "a var is not UTF-8");
    call.body = std::move(*text);
    return Finish<NakamaSession>(Start(call), call.What(), DecodeSession);
}

Task<NakamaResult<>> NakamaClient::SessionLogout(const NakamaSession& session) {
    // Both tokens go in the body, and the session token is also the bearer token of the request.
    Json body{{"token", session.Token()}, {"refresh_token", session.RefreshToken()}};
    Call call{"POST", "/v2/session/logout", {}, body.dump(), false, session.Token()};
    return FinishEmpty(Start(call), call.What());
}

// --- account and users

Task<NakamaResult<NakamaAccount>> NakamaClient::GetAccount(const NakamaSession& session) {
    Call call{"GET", "/v2/account", {}, {}, false, session.Token()};
    return Finish<NakamaAccount>(Start(call), call.What(), records::DecodeAccount);
}

Task<NakamaResult<>> NakamaClient::UpdateAccount(const NakamaSession& session, NakamaAccountUpdate update) {
    Call call{"PUT", "/v2/account", {}, {}, false, session.Token()};
    // An explicit object, so that an update with nothing set is sent as {} and not as null.
    Json body = Json::object();
    auto set = [&](const char* key, const std::optional<std::string>& value) {
        // Set but empty differs from unset: an empty string is sent as "", an unset field is left
        // out of the body.
        if (value) body[key] = *value;
    };
    set("username", update.username);
    set("display_name", update.displayName);
    set("avatar_url", update.avatarUrl);
    set("lang_tag", update.langTag);
    set("location", update.location);
    set("timezone", update.timezone);
    auto text = BodyText(body);
    if (!text) return Refused<void>(call.What(), "a field is not UTF-8");
    call.body = std::move(*text);
    return FinishEmpty(Start(call), call.What());
}

Task<NakamaResult<>> NakamaClient::LinkEmail(const NakamaSession& session, std::string email, std::string password) {
    Call call{"POST", "/v2/account/link/email", {}, {}, false, session.Token()};
    auto text = BodyText(Json{{"email", std::move(email)}, {"password", std::move(password)}});
    if (!text) return Refused<void>(call.What(), "the e-mail or password is not UTF-8");
    call.body = std::move(*text);
    return FinishEmpty(Start(call), call.What());
}

Task<NakamaResult<std::vector<NakamaUser>>> NakamaClient::GetUsers(const NakamaSession& session, Ids ids,
                                                                   Ids usernames, Ids facebookIds) {
    Call call{"GET", "/v2/user", {}, {}, false, session.Token()};
    // The three lists share one query under separate keys: ids {a, b} and usernames {c} give
    // ?ids=a&ids=b&usernames=c.
    AddList(call.query, "ids", ids);
    AddList(call.query, "usernames", usernames);
    AddList(call.query, "facebook_ids", facebookIds);
    return Finish<std::vector<NakamaUser>>(Start(call), call.What(), records::DecodeUsers);
}

// --- storage

Task<NakamaResult<std::vector<StorageObject>>> NakamaClient::ReadStorageObjects(const NakamaSession& session,
                                                                                std::vector<StorageObjectId> ids) {
    Call call{"POST", "/v2/storage", {}, {}, false, session.Token()};
    Json list = Json::array();
    for (const auto& id : ids) {
        Json object{{"collection", id.collection}, {"key", id.key}};
        // The owner is left out when empty, which is how an object the server owns is named.
        if (!id.userId.empty()) object["user_id"] = id.userId;
        list.push_back(std::move(object));
    }
    auto text = BodyText(Json{{"object_ids", std::move(list)}});
    if (!text) return Refused<std::vector<StorageObject>>(call.What(), "an id is not UTF-8");
    call.body = std::move(*text);
    return Finish<std::vector<StorageObject>>(Start(call), call.What(), records::DecodeStorageObjects);
}

Task<NakamaResult<std::vector<StorageObjectAck>>> NakamaClient::WriteStorageObjects(
    const NakamaSession& session, std::vector<StorageObjectWrite> objects) {
    Call call{"PUT", "/v2/storage", {}, {}, false, session.Token()};
    Json list = Json::array();
    for (const auto& o : objects) {
        // The value is text inside JSON, so dump escapes it: {"hp":5} is sent as
        // "value":"{\"hp\":5}".
        Json object{{"collection", o.collection}, {"key", o.key}, {"value", o.value}};
        if (!o.version.empty()) object["version"] = o.version;
        // Tests whether a permission is set and not its value, because 0 is a real choice (NoRead,
        // NoWrite) and has to be sent.
        if (o.permissionRead) object["permission_read"] = *o.permissionRead;
        if (o.permissionWrite) object["permission_write"] = *o.permissionWrite;
        list.push_back(std::move(object));
    }
    auto text = BodyText(Json{{"objects", std::move(list)}});
    if (!text) return Refused<std::vector<StorageObjectAck>>(call.What(), "a value is not UTF-8");
    call.body = std::move(*text);
    return Finish<std::vector<StorageObjectAck>>(Start(call), call.What(), records::DecodeStorageObjectAcks);
}

// --- friends

Task<NakamaResult<FriendList>> NakamaClient::ListFriends(const NakamaSession& session, std::optional<int32_t> state,
                                                         std::optional<int32_t> limit, std::string cursor) {
    Call call{"GET", "/v2/friend", {}, {}, false, session.Token()};
    AddOptional(call.query, "limit", limit);
    // State 0 is FriendState::Friend and is sent as a filter; only an unset state leaves the
    // filter out.
    AddOptional(call.query, "state", state);
    AddText(call.query, "cursor", cursor);
    return Finish<FriendList>(Start(call), call.What(), records::DecodeFriendList);
}

Task<NakamaResult<>> NakamaClient::AddFriends(const NakamaSession& session, Ids ids, Ids usernames) {
    // The route takes its parameters from the query only; a body would be ignored.
    Call call{"POST", "/v2/friend", {}, {}, false, session.Token()};
    AddList(call.query, "ids", ids);
    AddList(call.query, "usernames", usernames);
    return FinishEmpty(Start(call), call.What());
}

Task<NakamaResult<>> NakamaClient::DeleteFriends(const NakamaSession& session, Ids ids, Ids usernames) {
    Call call{"DELETE", "/v2/friend", {}, {}, false, session.Token()};
    AddList(call.query, "ids", ids);
    AddList(call.query, "usernames", usernames);
    return FinishEmpty(Start(call), call.What());
}

// --- groups

Task<NakamaResult<ApiGroup>> NakamaClient::CreateGroup(const NakamaSession& session, NakamaGroupCreate group) {
    Call call{"POST", "/v2/group", {}, {}, false, session.Token()};
    // The name and the open flag are in each request; the optional texts are added only when not
    // empty, and a maxCount of 0 or less is left out so that the server's default applies.
    Json body{{"name", group.name}, {"open", group.open}};
    if (!group.description.empty()) body["description"] = group.description;
    if (!group.langTag.empty()) body["lang_tag"] = group.langTag;
    if (!group.avatarUrl.empty()) body["avatar_url"] = group.avatarUrl;
    if (group.maxCount > 0) body["max_count"] = group.maxCount;
    auto text = BodyText(body);
    if (!text) return Refused<ApiGroup>(call.What(), "a field is not UTF-8");
    call.body = std::move(*text);
    return Finish<ApiGroup>(Start(call), call.What(), records::DecodeGroup);
}

Task<NakamaResult<>> NakamaClient::UpdateGroup(const NakamaSession& session, std::string groupId,
                                               NakamaGroupUpdate update) {
    Call call{"PUT", Path({"/v2/group/", groupId}), {}, {}, false, session.Token()};
    Json body = Json::object();
    auto set = [&](const char* key, const std::optional<std::string>& value) {
        if (value) body[key] = *value;
    };
    set("name", update.name);
    set("description", update.description);
    set("lang_tag", update.langTag);
    set("avatar_url", update.avatarUrl);
    // The optional separates "leave as it is" from "close the group": false is sent, unset is not.
    if (update.open) body["open"] = *update.open;
    auto text = BodyText(body);
    if (!text) return Refused<void>(call.What(), "a field is not UTF-8");
    call.body = std::move(*text);
    return FinishEmpty(Start(call), call.What());
}

Task<NakamaResult<>> NakamaClient::DeleteGroup(const NakamaSession& session, std::string groupId) {
    Call call{"DELETE", Path({"/v2/group/", groupId}), {}, {}, false, session.Token()};
    return FinishEmpty(Start(call), call.What());
}

Task<NakamaResult<>> NakamaClient::JoinGroup(const NakamaSession& session, std::string groupId) {
    Call call{"POST", Path({"/v2/group/", groupId, "/join"}), {}, {}, false, session.Token()};
    return FinishEmpty(Start(call), call.What());
}

Task<NakamaResult<>> NakamaClient::LeaveGroup(const NakamaSession& session, std::string groupId) {
    Call call{"POST", Path({"/v2/group/", groupId, "/leave"}), {}, {}, false, session.Token()};
    return FinishEmpty(Start(call), call.What());
}

Task<NakamaResult<GroupList>> NakamaClient::ListGroups(const NakamaSession& session, NakamaGroupFilter filter) {
    Call call{"GET", "/v2/group", {}, {}, false, session.Token()};
    AddText(call.query, "name", filter.name);
    AddText(call.query, "cursor", filter.cursor);
    AddOptional(call.query, "limit", filter.limit);
    AddText(call.query, "lang_tag", filter.langTag);
    AddOptional(call.query, "members", filter.members);
    // Written with BoolText, since AddOptional would send 1 or 0. An unset filter leaves the
    // parameter out, which differs from asking for closed groups.
    if (filter.open) call.query.emplace_back("open", BoolText(*filter.open));
    return Finish<GroupList>(Start(call), call.What(), records::DecodeGroupList);
}

Task<NakamaResult<GroupUserList>> NakamaClient::ListGroupUsers(const NakamaSession& session, std::string groupId,
                                                               std::optional<int32_t> state,
                                                               std::optional<int32_t> limit, std::string cursor) {
    Call call{"GET", Path({"/v2/group/", groupId, "/user"}), {}, {}, false, session.Token()};
    AddOptional(call.query, "limit", limit);
    AddOptional(call.query, "state", state);
    AddText(call.query, "cursor", cursor);
    return Finish<GroupUserList>(Start(call), call.What(), records::DecodeGroupUserList);
}

Task<NakamaResult<UserGroupList>> NakamaClient::ListUserGroups(const NakamaSession& session, std::string userId,
                                                               std::optional<int32_t> state,
                                                               std::optional<int32_t> limit, std::string cursor) {
    Call call{"GET", Path({"/v2/user/", userId, "/group"}), {}, {}, false, session.Token()};
    AddOptional(call.query, "limit", limit);
    AddOptional(call.query, "state", state);
    AddText(call.query, "cursor", cursor);
    return Finish<UserGroupList>(Start(call), call.What(), records::DecodeUserGroupList);
}

namespace {
// Add, kick, promote and demote: the user ids go in the query of a body-less POST.
NakamaClient::Call MemberChange(const NakamaSession& session, const std::string& groupId, const char* action,
                                const std::vector<std::string>& userIds) {
    // The action is the third part of the path and so is taken as a literal: it must start with
    // its slash and hold no outside text.
    NakamaClient::Call call{"POST", Path({"/v2/group/", groupId, action}), {}, {}, false, session.Token()};
    AddList(call.query, "user_ids", userIds);
    return call;
}
}  // namespace

Task<NakamaResult<>> NakamaClient::AddGroupUsers(const NakamaSession& session, std::string groupId, Ids userIds) {
    auto call = MemberChange(session, groupId, "/add", userIds);
    return FinishEmpty(Start(call), call.What());
}

Task<NakamaResult<>> NakamaClient::KickGroupUsers(const NakamaSession& session, std::string groupId, Ids userIds) {
    auto call = MemberChange(session, groupId, "/kick", userIds);
    return FinishEmpty(Start(call), call.What());
}

Task<NakamaResult<>> NakamaClient::PromoteGroupUsers(const NakamaSession& session, std::string groupId,
                                                     Ids userIds) {
    auto call = MemberChange(session, groupId, "/promote", userIds);
    return FinishEmpty(Start(call), call.What());
}

Task<NakamaResult<>> NakamaClient::DemoteGroupUsers(const NakamaSession& session, std::string groupId,
                                                    Ids userIds) {
    auto call = MemberChange(session, groupId, "/demote", userIds);
    return FinishEmpty(Start(call), call.What());
}

// --- chat history and notifications

Task<NakamaResult<ChannelMessageList>> NakamaClient::ListChannelMessages(const NakamaSession& session,
                                                                         std::string channelId,
                                                                         std::optional<int32_t> limit, bool forward,
                                                                         std::string cursor) {
    Call call{"GET", Path({"/v2/channel/", channelId}), {}, {}, false, session.Token()};
    AddOptional(call.query, "limit", limit);
    // The direction is stated in both cases, so the order of the messages does not hang on a
    // server default.
    call.query.emplace_back("forward", BoolText(forward));
    AddText(call.query, "cursor", cursor);
    return Finish<ChannelMessageList>(Start(call), call.What(), records::DecodeChannelMessageList);
}

Task<NakamaResult<NotificationList>> NakamaClient::ListNotifications(const NakamaSession& session,
                                                                     std::optional<int32_t> limit,
                                                                     std::string cacheableCursor) {
    Call call{"GET", "/v2/notification", {}, {}, false, session.Token()};
    AddOptional(call.query, "limit", limit);
    // Takes the cacheableCursor of an earlier NotificationList; when empty it is left out.
    AddText(call.query, "cacheable_cursor", cacheableCursor);
    return Finish<NotificationList>(Start(call), call.What(), records::DecodeNotificationList);
}

Task<NakamaResult<>> NakamaClient::DeleteNotifications(const NakamaSession& session, Ids notificationIds) {
    Call call{"DELETE", "/v2/notification", {}, {}, false, session.Token()};
    AddList(call.query, "ids", notificationIds);
    return FinishEmpty(Start(call), call.What());
}

// --- leaderboards and tournaments

// Leaderboards and tournaments list their records alike, from the board's path (and the
// owner's, to list around them).
Task<NakamaResult<LeaderboardRecordList>> NakamaClient::ListRecords(const NakamaSession& session, std::string path,
                                                                    Ids ownerIds, std::optional<int32_t> limit,
                                                                    std::string cursor,
                                                                    std::optional<int64_t> expiry) {
    // The path must come in already encoded, as the four callers below make it with Path.
    Call call{"GET", std::move(path), {}, {}, false, session.Token()};
    AddList(call.query, "owner_ids", ownerIds);
    AddOptional(call.query, "limit", limit);
    AddText(call.query, "cursor", cursor);
    AddOptional(call.query, "expiry", expiry);
    return Finish<LeaderboardRecordList>(Start(call), call.What(), records::DecodeLeaderboardRecordList);
}

Task<NakamaResult<LeaderboardRecordList>> NakamaClient::ListLeaderboardRecords(
    const NakamaSession& session, std::string leaderboardId, Ids ownerIds, std::optional<int32_t> limit,
    std::string cursor, std::optional<int64_t> expiry) {
    return ListRecords(session, Path({"/v2/leaderboard/", leaderboardId}), std::move(ownerIds), limit,
                       std::move(cursor), expiry);
}

Task<NakamaResult<LeaderboardRecordList>> NakamaClient::ListLeaderboardRecordsAroundOwner(
    const NakamaSession& session, std::string leaderboardId, std::string ownerId, std::optional<int32_t> limit,
    std::optional<int64_t> expiry, std::string cursor) {
    // The owner is part of the path, so the list of owner ids is empty. Cursor and expiry change
    // places between this method's parameters and those of ListRecords.
    return ListRecords(session, Path({"/v2/leaderboard/", leaderboardId, "/owner/", ownerId}), {}, limit,
                       std::move(cursor), expiry);
}

Task<NakamaResult<LeaderboardRecordList>> NakamaClient::ListTournamentRecords(
    const NakamaSession& session, std::string tournamentId, Ids ownerIds, std::optional<int32_t> limit,
    std::string cursor, std::optional<int64_t> expiry) {
    return ListRecords(session, Path({"/v2/tournament/", tournamentId}), std::move(ownerIds), limit,
                       std::move(cursor), expiry);
}

Task<NakamaResult<LeaderboardRecordList>> NakamaClient::ListTournamentRecordsAroundOwner(
    const NakamaSession& session, std::string tournamentId, std::string ownerId, std::optional<int32_t> limit,
    std::optional<int64_t> expiry, std::string cursor) {
    return ListRecords(session, Path({"/v2/tournament/", tournamentId, "/owner/", ownerId}), {}, limit,
                       std::move(cursor), expiry);
}

Task<NakamaResult<>> NakamaClient::JoinTournament(const NakamaSession& session, std::string tournamentId) {
    Call call{"POST", Path({"/v2/tournament/", tournamentId, "/join"}), {}, {}, false, session.Token()};
    return FinishEmpty(Start(call), call.What());
}

// --- RPC: the body is the payload written as a JSON string.

Task<NakamaResult<NakamaRpc>> NakamaClient::Rpc(const NakamaSession& session, std::string id, std::string payload) {
    Call call{"POST", Path({"/v2/rpc/", id}), {}, {}, false, session.Token()};
    // Parentheses, not braces, so that the text becomes a JSON string and not a list holding it:
    // {"a":1} is sent as "{\"a\":1}". An empty payload is sent as a pair of quotes, so the body is
    // not empty.
    auto text = BodyText(Json(std::move(payload)));
    if (!text) return Refused<NakamaRpc>(call.What(), "the payload is not UTF-8");
    call.body = std::move(*text);
    // The lambda owns the id because the reply is read after this method has returned. Moving it
    // is fine at this point: the path was built from it earlier, and What() reads the call and not
    // the id.
    return Finish<NakamaRpc>(Start(call), call.What(),
                             [id = std::move(id)](const Json& reply) { return records::DecodeRpc(reply, id); });
}
