// The default HTTP behaviour of the test server: each route of the API over the world's data,
// answering as the real server does (fields at their default left out, int64 as strings,
// timestamps in RFC 3339, list replies with nothing in them as {}), with its error texts and
// statuses for the refusals tests care about.
#include "tests/support/TestServerRoutes.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "sdk/nakama/NakamaJson.h"
#include "tests/support/TestServerRealtimeRecords.h"
#include "tests/support/TestServerTokens.h"
#include "tests/support/TestServerWorld.h"

using nlohmann::json;
using Data = TestServerWorld::Data;

namespace detail {

// Maps gRPC status codes to HTTP statuses for failed RPC calls below. Several codes share a status
// (3, 9 and 11 all give 400), so a client needs the code in the body to tell them apart. Codes not
// listed, such as 2 (unknown) and 13 (internal), give 500.
int HttpStatusForGrpcCode(int code) {
    switch (code) {
        case 0: return 200;
        case 1: return 499;
        case 3: return 400;
        case 4: return 504;
        case 5: return 404;
        case 6: return 409;
        case 7: return 403;
        case 8: return 429;
        case 9: return 400;
        case 10: return 409;
        case 11: return 400;
        case 12: return 501;
        case 14: return 503;
        case 16: return 401;
        default: return 500;
    }
}

}  // namespace detail

namespace {

// --- writing records as the server's encoder does

void PutString(json& o, const char* key, const std::string& value) {
    // An empty string and an absent field are the same to a reader of this encoding, so a field
    // that must appear even when empty has to be assigned directly, as RecordJson does with the
    // username.
    if (!value.empty()) o[key] = value;
}
void PutBool(json& o, const char* key, bool value) {
    if (value) o[key] = true;
}
void PutInt(json& o, const char* key, int64_t value) {
    // For 32-bit fields, written as JSON numbers. Fields that are 64 bits wide on the wire go
    // through PutInt64, which writes them as strings.
    if (value != 0) o[key] = value;
}
void PutInt64(json& o, const char* key, int64_t value) {
    // A score of 0 is left out altogether, so a client has to read a missing score as 0.
    if (value != 0) o[key] = std::to_string(value);
}
void PutTime(json& o, const char* key, NakamaTimePoint time) {
    // A default-constructed time point means "not set", so the epoch itself can't be written as a
    // time.
    if (time != NakamaTimePoint{}) o[key] = NakamaJson::FormatTime(time);
}

// The public part of an account, used for the caller's own account and for other users in friend,
// group and user lists. Wallet, e-mail and device ids are added by AccountJson alone.
json UserJson(const TestAccount& a) {
    json o = json::object();
    PutString(o, "id", a.userId);
    PutString(o, "username", a.username);
    PutString(o, "display_name", a.displayName);
    PutString(o, "avatar_url", a.avatarUrl);
    PutString(o, "lang_tag", a.langTag);
    PutString(o, "location", a.location);
    PutString(o, "timezone", a.timezone);
    PutString(o, "metadata", a.metadata);
    PutString(o, "facebook_id", a.facebookId);
    PutBool(o, "online", a.online);
    PutInt(o, "edge_count", a.edgeCount);
    PutTime(o, "create_time", a.createTime);
    PutTime(o, "update_time", a.updateTime);
    return o;
}

// The password held by the test account is not written. The device list is created only when there
// is an id, as an empty list would otherwise show up as an empty array.
json AccountJson(const TestAccount& a) {
    json o{{"user", UserJson(a)}};
    PutString(o, "wallet", a.wallet);
    PutString(o, "email", a.email);
    if (!a.deviceIds.empty()) {
        o["devices"] = json::array();
        for (const auto& id : a.deviceIds) o["devices"].push_back({{"id", id}});
    }
    PutString(o, "custom_id", a.customId);
    PutTime(o, "verify_time", a.verifyTime);
    PutTime(o, "disable_time", a.disableTime);
    return o;
}

// Member states run from 0 (superadmin) over 1 (admin) and 2 (member) to 3 (join request).
// Requests don't count as members: states 0, 2 and 3 give an edge count of 2. The group-full check
// and the member filter use the same count.
int32_t GroupEdgeCount(const TestGroup& g) {
    return static_cast<int32_t>(std::count_if(g.members.begin(), g.members.end(),
                                              [](const auto& m) { return m.second <= 2; }));
}

json GroupJson(const TestGroup& g) {
    json o = json::object();
    PutString(o, "id", g.id);
    PutString(o, "creator_id", g.creatorId);
    PutString(o, "name", g.name);
    PutString(o, "description", g.description);
    PutString(o, "lang_tag", g.langTag);
    PutString(o, "metadata", g.metadata);
    PutString(o, "avatar_url", g.avatarUrl);
    o["open"] = g.open;  // a wrapper: written even when false
    PutInt(o, "edge_count", GroupEdgeCount(g));
    PutInt(o, "max_count", g.maxCount);
    PutTime(o, "create_time", g.createTime);
    PutTime(o, "update_time", g.updateTime);
    return o;
}

// A JSON value with its objects' keys in the order the database keeps them (PostgreSQL jsonb):
// shorter keys first, keys of one length by their bytes.
nlohmann::ordered_json InJsonbOrder(const json& value) {
    if (value.is_array()) {
        auto out = nlohmann::ordered_json::array();
        for (const auto& item : value) out.push_back(InJsonbOrder(item));
        return out;
    }
    // Scalars, and null, need no ordering and end the recursion.
    if (!value.is_object()) return nlohmann::ordered_json(value);
    std::vector<std::string> keys;
    for (const auto& [key, item] : value.items()) keys.push_back(key);
    // Length decides before the bytes do, so "b" comes before "aa", where plain alphabetical order
    // would put "aa" first.
    std::sort(keys.begin(), keys.end(), [](const std::string& a, const std::string& b) {
        return a.size() != b.size() ? a.size() < b.size() : a < b;
    });
    // An ordered object keeps the order of insertion; the plain json type would sort the keys
    // alphabetically again and undo the work.
    auto out = nlohmann::ordered_json::object();
    for (const auto& key : keys) out[key] = InJsonbOrder(value.at(key));
    return out;
}

// A JSON text as the server's database gives it back: keys in the database's order and spaces
// added. The socket pushes the original bytes; lists read over HTTP carry this form.
std::string Reserialised(const std::string& text) {
    auto parsed = json::parse(text, nullptr, false);
    // Text that is no JSON is passed on as it is, so odd test content still reaches the reader.
    if (parsed.is_discarded()) return text;
    const std::string compact = InJsonbOrder(parsed).dump();
    std::string spaced;
    spaced.reserve(compact.size() + compact.size() / 4);
    // Walks the compact text and adds a space after a colon or comma outside strings.
    // {"a":"x:y","b":1} becomes {"a": "x:y", "b": 1}: the colon inside the string value is left
    // alone.
    bool inString = false;
    for (size_t i = 0; i < compact.size(); ++i) {
        const char c = compact[i];
        spaced += c;
        if (inString) {
            // Copies the escaped character together with its backslash. Otherwise the quote in \"
            // would seem to end the string, and spaces would be added inside the rest of it.
            if (c == '\\' && i + 1 < compact.size()) {
                spaced += compact[++i];
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == ':' || c == ',') {
            spaced += ' ';
        }
    }
    return spaced;
}

// A permission of 0 is left out like other zeros, so a missing permission in the reply means 0 and
// not the default of 1 that a write uses. The value is the stored text; the read route replaces it
// with its reserialised form.
json StorageJson(const TestStorageObject& s) {
    json o = json::object();
    PutString(o, "collection", s.collection);
    PutString(o, "key", s.key);
    PutString(o, "user_id", s.userId);
    PutString(o, "value", s.value);
    PutString(o, "version", s.version);
    PutInt(o, "permission_read", s.permissionRead);
    PutInt(o, "permission_write", s.permissionWrite);
    PutTime(o, "create_time", s.createTime);
    PutTime(o, "update_time", s.updateTime);
    return o;
}

// Writes the content exactly as stored. The list route puts the database's form in its place
// afterwards.
json NotificationJson(const TestNotification& n) {
    json o = json::object();
    PutString(o, "id", n.id);
    PutString(o, "subject", n.subject);
    PutString(o, "content", n.content);
    PutInt(o, "code", n.code);
    PutString(o, "sender_id", n.senderId);  // left out for the server's own
    PutTime(o, "create_time", n.createTime);
    PutBool(o, "persistent", n.persistent);
    return o;
}

// The rank is passed in because the stored record has none: it is the record's place in the sorted
// board, counted from 1, so it isn't dropped as a zero.
json RecordJson(const TestLeaderboardRecord& r, int64_t rank) {
    json o = json::object();
    PutString(o, "leaderboard_id", r.leaderboardId);
    PutString(o, "owner_id", r.ownerId);
    o["username"] = r.username;  // a wrapper
    PutInt64(o, "score", r.score);
    PutInt64(o, "subscore", r.subscore);
    PutInt(o, "num_score", r.numScore);
    PutString(o, "metadata", r.metadata);
    PutTime(o, "create_time", r.createTime);
    PutTime(o, "update_time", r.updateTime);
    PutTime(o, "expiry_time", r.expiryTime);
    PutInt64(o, "rank", rank);
    PutInt(o, "max_num_score", r.maxNumScore);
    return o;
}

// --- reading requests

TestHttpReply BadRequest(const std::string& message) { return TestHttpReply::Error(3, message); }

// Go's strconv.ParseBool, which the gateway uses for query flags.
std::optional<bool> ParseBool(const std::string& text) {
    // Matches these spellings exactly, so "yes", "tRUE" and an empty value give nullopt. Callers
    // decide what that means: authentication refuses it, the channel history takes it as false,
    // and the group list drops its filter.
    static const std::vector<std::string> yes{"1", "t", "T", "TRUE", "true", "True"};
    static const std::vector<std::string> no{"0", "f", "F", "FALSE", "false", "False"};
    if (std::find(yes.begin(), yes.end(), text) != yes.end()) return true;
    if (std::find(no.begin(), no.end(), text) != no.end()) return false;
    return std::nullopt;
}

// The whole text must be used, so "12abc" is refused although stoll would read 12 from it. Empty
// text and numbers beyond 64 bits make stoll throw and end as nullopt as well.
std::optional<int64_t> ParseInt(const std::string& text) {
    try {
        size_t used = 0;
        int64_t v = std::stoll(text, &used);
        if (used != text.size()) return std::nullopt;
        return v;
    } catch (...) {
        return std::nullopt;
    }
}

// A request body that must be a JSON object; nullopt (and the server's reply) otherwise.
std::optional<json> BodyObject(const TestHttpRequest& request, TestHttpReply& refusal) {
    // An empty body counts as an empty object, so a route whose fields are optional can be called
    // without one. When this returns nullopt, the refusal has been filled and the caller returns
    // it.
    auto body = NakamaJson::Parse(request.body.empty() ? "{}" : request.body);
    if (!body) {
        refusal = BadRequest("unexpected EOF");
        return std::nullopt;
    }
    if (!body->is_object()) {
        refusal = BadRequest("proto: syntax error (line 1:1): unexpected token");
        return std::nullopt;
    }
    return body;
}

// Absent fields and fields of another type both give an empty string, so {"token": 5} is handled
// like a body without a token.
std::string StringField(const json& body, const char* key) {
    auto it = body.find(key);
    return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Session variables that aren't strings are skipped and the rest are kept; a missing or malformed
// "vars" gives an empty map.
std::map<std::string, std::string> VarsField(const json& body) {
    std::map<std::string, std::string> vars;
    auto it = body.find("vars");
    if (it == body.end() || !it->is_object()) return vars;
    for (auto& [k, v] : it->items()) {
        if (v.is_string()) vars[k] = v.get<std::string>();
    }
    return vars;
}

// A limit query parameter within [1, max]; `fallback` when absent.
std::optional<int64_t> Limit(const TestHttpRequest& request, int64_t max, int64_t fallback, TestHttpReply& refusal) {
    // The fallback is returned unchecked, so the caller must pass one within the range. Since a
    // parsed limit is at least 1, later conversions to size_t don't meet a negative number.
    if (!request.Has("limit")) return fallback;
    auto limit = ParseInt(request.Query("limit"));
    if (!limit || *limit < 1 || *limit > max) {
        refusal = BadRequest("Invalid limit - limit must be between 1 and " + std::to_string(max) + ".");
        return std::nullopt;
    }
    return limit;
}

// Cursors are page offsets in a form a client cannot read into.
std::string MakeCursor(size_t offset) { return NakamaJson::Base64Encode("offset:" + std::to_string(offset)); }
std::optional<size_t> ReadCursor(const std::string& cursor) {
    // No cursor means the first page. That lets callers pass an absent query parameter straight
    // in.
    if (cursor.empty()) return 0;
    auto text = NakamaJson::Base64Decode(cursor);
    if (!text || text->rfind("offset:", 0) != 0) return std::nullopt;
    // The prefix "offset:" has 7 characters and the number starts after it. A negative or partly
    // numeric rest makes the cursor invalid.
    auto n = ParseInt(text->substr(7));
    if (!n || *n < 0) return std::nullopt;
    return static_cast<size_t>(*n);
}

// One page of `items` from the request's cursor; fills "cursor" (under `cursorKey`) when
// there is more.
template <typename T, typename Encode>
std::optional<json> Page(const std::vector<T>& items, const TestHttpRequest& request, int64_t limit,
                         const char* listKey, const char* cursorKey, Encode encode, TestHttpReply& refusal) {
    auto offset = ReadCursor(request.Query("cursor"));
    if (!offset) {
        refusal = BadRequest("Cursor is invalid or expired.");
        return std::nullopt;
    }
    json out = json::object();
    // With 25 items, a limit of 10 and an offset of 20, the end is 25 and no further cursor is
    // written. With an offset past the last item the loop doesn't run, so the list key is missing
    // and the reply is an empty object.
    size_t end = std::min(items.size(), *offset + static_cast<size_t>(limit));
    for (size_t i = *offset; i < end; ++i) out[listKey].push_back(encode(items[i]));
    if (end < items.size()) out[cursorKey] = MakeCursor(end);
    return out;
}

// Compares case and all. The pointer leads into the world's map, so it may be used only while the
// world's lock is held and the account isn't erased.
const TestAccount* FindByUsername(const Data& data, const std::string& username) {
    for (const auto& [id, account] : data.accounts) {
        if (account.username == username) return &account;
    }
    return nullptr;
}

// Changes the letters A to Z and leaves other bytes alone, so UTF-8 text stays intact. E-mail
// addresses are compared in this form.
std::string LowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return text;
}

// --- sessions

TestHttpReply SessionReply(TestServer& server, const std::string& userId, bool created,
                           const std::map<std::string, std::string>& vars) {
    // Authentication and refresh both end here. Both call it outside the world's With, after the
    // account is known to exist, and the variables given become those of the new tokens.
    auto tokens = server.IssueTokens(userId, -1, vars);
    json body = json::object();
    if (created) body["created"] = true;
    body["token"] = tokens.token;
    body["refresh_token"] = tokens.refreshToken;
    return TestHttpReply::Json(body);
}

bool ValidUsername(const std::string& username) {
    // The limit is in bytes, not characters, so a name in a multi-byte script reaches it sooner.
    if (username.empty() || username.size() > 128) return false;
    // The cast to unsigned matters: where char is signed, the bytes of non-ASCII letters are
    // negative and would compare as control characters.
    return std::none_of(username.begin(), username.end(),
                        [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == ' '; });
}

// The account to authenticate: an existing one found by `find`, or a new one made by `make`
// when the request allows creating it.
template <typename Find, typename Make>
TestHttpReply Authenticate(TestServer& server, const TestHttpRequest& request, const json& body, Find find,
                           Make make) {
    // Creating is the default when the parameter is absent; a value that can't be read as a flag
    // is refused and not guessed at.
    auto create = ParseBool(request.Query("create", "true"));
    if (!create) return BadRequest("invalid value for bool field create");
    std::string username = request.Query("username");
    // A username parameter that is present but empty is refused here, while an absent one leads to
    // a generated name below.
    if (request.Has("username") && !ValidUsername(username)) {
        return BadRequest("Username invalid, no spaces or control characters allowed.");
    }
    std::string userId;
    bool created = false;
    // The search, the name check and the insertion happen in one With call, so two requests for
    // the same new account can't both find it missing and create it twice.
    std::optional<TestHttpReply> refusal = server.World().With([&](Data& data) -> std::optional<TestHttpReply> {
        if (const TestAccount* found = find(data)) {
            // For an account that exists, only its own check decides. The requested username is
            // not applied or compared, and "created" stays out of the reply.
            if (auto wrong = make.CheckExisting(*found)) return wrong;
            userId = found->userId;
            return std::nullopt;
        }
        if (!*create) return TestHttpReply::Error(5, "User account not found.");
        if (!username.empty() && FindByUsername(data, username)) {
            return TestHttpReply::Error(6, "Username is already in use.");
        }
        TestAccount account;
        account.username = username;
        // Runs after the username is set and before the id is made, so the maker only has to add
        // its credentials.
        make.Fill(account);
        account.userId = detail::NewUuid();
        // Eight characters of the new id follow "user", so the id has to be made first. The stored
        // account thus has a non-empty username.
        if (account.username.empty()) account.username = "user" + account.userId.substr(0, 8);
        account.createTime = account.updateTime = TestServerWorld::Now();
        // The id is copied out before the account is moved into the map, as the tokens are made
        // from it after the lock is released.
        userId = account.userId;
        data.accounts[userId] = std::move(account);
        created = true;
        return std::nullopt;
    });
    if (refusal) return *refusal;
    return SessionReply(server, userId, created, VarsField(body));
}

// The maker for device sign-in: holding the device id is the whole proof, so an existing account
// passes without a further check.
struct DeviceAccount {
    std::string id;
    std::optional<TestHttpReply> CheckExisting(const TestAccount&) const { return std::nullopt; }
    void Fill(TestAccount& account) const { account.deviceIds.push_back(id); }
};

// The maker for e-mail sign-in. The address is already lower-cased and checked when it gets here,
// and an existing account is accepted only with the same password; code 16 is gRPC's
// "unauthenticated".
struct EmailAccount {
    std::string email, password;
    std::optional<TestHttpReply> CheckExisting(const TestAccount& account) const {
        if (account.password != password) return TestHttpReply::Error(16, "Invalid credentials.");
        return std::nullopt;
    }
    void Fill(TestAccount& account) const {
        account.email = email;
        account.password = password;
    }
};

// The checks the server makes on an e-mail and password pair; a refusal or nothing.
std::optional<TestHttpReply> CheckEmailAndPassword(const std::string& email, const std::string& password) {
    size_t at = email.find('@');
    // The dot is searched from two places after the '@', so the domain needs at least one
    // character before it. With the '@' at index 4 the search starts at 6, and a dot directly
    // behind the '@' at 5 doesn't count.
    if (email.size() < 10 || email.size() > 255 || at == std::string::npos || at == 0 ||
        email.find('.', at + 2) == std::string::npos || email.back() == '.') {
        return BadRequest("Invalid email address format.");
    }
    // Counted in bytes and checked after the address, so a request with both wrong reports the
    // address.
    if (password.size() < 8) return BadRequest("Password must be at least 8 characters long.");
    return std::nullopt;
}

// --- groups

int32_t* MemberState(TestGroup& group, const std::string& userId) {
    // Finds join requests too, so a non-null result means "listed" and not "is a member"; callers
    // look at the state. The pointer leads into the member vector and is invalid once a member is
    // added or erased.
    for (auto& [id, state] : group.members) {
        if (id == userId) return &state;
    }
    return nullptr;
}

bool IsAdmin(TestGroup& group, const std::string& userId) {
    // States 0 and 1 pass. Someone not listed gives null and fails, as do plain members and open
    // requests.
    auto* state = MemberState(group, userId);
    return state && *state <= 1;
}

// The users of an add/kick/promote/demote call, each changed by `change` (which may remove).
// The channel messages a route posted under the world's lock, handed to the server's listener
// (the real-time side, which pushes them to the channel's members) once the lock is released.
thread_local std::vector<ChannelMessage> postedMessages;

void FlushPosted(TestServer& server) {
    // The list is emptied before the listener runs, so a message posted during the calls isn't
    // lost or sent twice. It belongs to the thread, so the flush must happen on the thread that
    // ran the route, after With has returned; otherwise the messages would wait for that thread's
    // next flush.
    auto posted = std::move(postedMessages);
    postedMessages.clear();
    for (const auto& message : posted) server.ChannelMessagePosted(message);
}

// A membership change as the server posts it in the group's channel: a persistent message from
// the member with content "{}" (3 join, 4 add, 5 leave, 6 kick, 7 promote, 8 ban, 9 demote).
void PostMembershipMessage(Data& data, const TestGroup& group, const std::string& memberId, int32_t code) {
    ChannelMessage message;
    // The channel id of a group: mode 3, the group's id, and an empty subcontext and label. The
    // three dots are what ValidChannelId expects, so the history route can read these messages
    // back.
    message.channelId = "3." + group.id + "..";
    message.messageId = detail::NewUuid();
    message.code = code;
    message.senderId = memberId;
    if (auto it = data.accounts.find(memberId); it != data.accounts.end()) message.username = it->second.username;
    message.content = "{}";
    message.createTime = message.updateTime = TestServerWorld::Now();
    message.persistent = true;
    message.groupId = group.id;
    // The history gets a copy first, and only then is the message moved to the pending list. The
    // other way round would store an emptied message.
    data.channelMessages.push_back(message);
    postedMessages.push_back(std::move(message));
}

TestHttpReply ChangeMembers(TestServer& server, const TestHttpRequest& request,
                            const std::function<void(Data&, TestGroup&, const std::string&)>& change) {
    // The caller's right is checked once, before the loop, so a caller who demotes themselves
    // partway through the list still has the remaining users handled.
    TestHttpReply reply = server.World().With([&](Data& data) {
        auto it = data.groups.find(request.params.at("group_id"));
        if (it == data.groups.end()) return TestHttpReply::Error(5, "Group not found.");
        if (!IsAdmin(it->second, request.userId)) {
            return BadRequest("Group not found or permission denied.");
        }
        for (const auto& userId : request.QueryList("user_ids")) {
            // Unknown users are skipped without an error, so one stale id doesn't stop the others.
            if (!data.accounts.count(userId)) continue;
            change(data, it->second, userId);
        }
        // Set whenever the call was permitted, even if no membership changed.
        it->second.updateTime = TestServerWorld::Now();
        return TestHttpReply::Json(json::object());
    });
    // Comes after the lock is released. A refused call has posted nothing, so this does no harm
    // then.
    FlushPosted(server);
    return reply;
}

// Stores the notification for a later list and doesn't push it to a socket. The caller must be
// inside the world's With, as the data is changed directly. The content is given as JSON and kept
// as text.
void Notify(Data& data, const std::string& userId, int32_t code, const std::string& subject, json content,
            const std::string& senderId) {
    TestNotification n;
    n.id = detail::NewUuid();
    n.userId = userId;
    n.code = code;
    n.subject = subject;
    n.content = content.dump();
    n.senderId = senderId;
    n.createTime = TestServerWorld::Now();
    data.notifications.push_back(std::move(n));
}

// --- leaderboards

// The records of a board, best first (the board sorts descending unless told otherwise).
std::vector<TestLeaderboardRecord> Ranked(const Data& data, const std::string& boardId, bool ascending) {
    // Works on copies, so the world's records keep their own order and ranks are computed anew for
    // each request.
    std::vector<TestLeaderboardRecord> records;
    for (const auto& r : data.leaderboardRecords) {
        if (r.leaderboardId == boardId) records.push_back(r);
    }
    // The direction applies to the score and to the subscore that breaks ties. Records equal in
    // both keep the order of the stored data because the sort is stable, and they still get
    // different ranks.
    std::stable_sort(records.begin(), records.end(), [ascending](const auto& a, const auto& b) {
        if (a.score != b.score) return ascending ? a.score < b.score : a.score > b.score;
        return ascending ? a.subscore < b.subscore : a.subscore > b.subscore;
    });
    return records;
}

// Serves two kinds of page from one ranking: around an owner when one is given, otherwise from the
// request's cursor. In the first case the cursor parameter isn't read.
TestHttpReply ListRecords(const TestHttpRequest& request, const std::vector<TestLeaderboardRecord>& ranked,
                          const std::string& aroundOwner) {
    TestHttpReply refusal;
    auto limit = Limit(request, 100, 10, refusal);
    if (!limit) return refusal;
    json out = json::object();
    size_t start = 0;
    if (!aroundOwner.empty()) {
        auto it = std::find_if(ranked.begin(), ranked.end(), [&](const auto& r) { return r.ownerId == aroundOwner; });
        if (it != ranked.end()) {
            size_t index = static_cast<size_t>(it - ranked.begin());
            // Puts the owner in the middle of the page. With a limit of 10, an owner at index 12
            // gives a start of 7 and ranks 8 to 17; at index 3 the start is held at 0. An owner
            // without a record leaves the page at the top.
            size_t half = static_cast<size_t>(*limit) / 2;
            start = index > half ? index - half : 0;
        }
    } else {
        auto offset = ReadCursor(request.Query("cursor"));
        if (!offset) return BadRequest("Cursor is invalid or expired.");
        start = *offset;
    }
    size_t end = std::min(ranked.size(), start + static_cast<size_t>(*limit));
    // The rank comes from the place in the whole ranking, not in the page, so the second page of
    // ten starts at rank 11.
    for (size_t i = start; i < end; ++i) out["records"].push_back(RecordJson(ranked[i], static_cast<int64_t>(i + 1)));
    if (end < ranked.size()) out["next_cursor"] = MakeCursor(end);
    // The comparison comes before the subtraction because the values are unsigned: a start of 25
    // with a limit of 10 goes back to 15, while a start of 7 goes to 0 and doesn't wrap around.
    if (start > 0) out["prev_cursor"] = MakeCursor(start > static_cast<size_t>(*limit) ? start - *limit : 0);
    for (const auto& owner : request.QueryList("owner_ids")) {
        // Searches the whole ranking, so the records of the owners asked for are given even when
        // they lie outside the page.
        for (size_t i = 0; i < ranked.size(); ++i) {
            if (ranked[i].ownerId == owner) out["owner_records"].push_back(RecordJson(ranked[i], static_cast<int64_t>(i + 1)));
        }
    }
    PutInt64(out, "rank_count", static_cast<int64_t>(ranked.size()));
    return TestHttpReply::Json(out);
}

bool ValidChannelId(const std::string& id) {
    // "<mode>.<subject>.<subcontext>.<label>" with mode 2 (room), 3 (group) or 4 (direct).
    if (std::count(id.begin(), id.end(), '.') != 3) return false;
    // Three dots guarantee at least three characters, so both indexes exist. The dot at index 1
    // limits the mode to one digit.
    return id[0] >= '2' && id[0] <= '4' && id[1] == '.';
}

}  // namespace

namespace detail {

// Handlers run long after this function has returned, so those that need the server hold a plain
// pointer to it, and the server must outlive them. Handlers change data inside With and give back
// a finished reply, so no reference into the world leaves the lock.
void AddDefaultRoutes(TestServer& server, const AddRoute& add) {
    TestServer* s = &server;

    add("GET", "/healthcheck", [](const TestHttpRequest&) { return TestHttpReply::Json(json::object()); });

    // --- sessions
    add("POST", "/v2/account/authenticate/device", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto body = BodyObject(request, refusal);
        if (!body) return refusal;
        std::string id = StringField(*body, "id");
        // Everything up to and including the space is refused, which covers control characters
        // too; the unsigned cast keeps UTF-8 bytes from counting among them.
        bool spaces = std::any_of(id.begin(), id.end(), [](char c) { return static_cast<unsigned char>(c) <= ' '; });
        if (id.size() < 10 || id.size() > 128 || spaces) return BadRequest("Device ID invalid, must be 10-128 bytes.");
        // Goes through the accounts' device lists, as an account may have several ids.
        // Authenticate calls it under the world's lock, and the pointer is used only there.
        auto find = [&](Data& data) -> const TestAccount* {
            for (const auto& [uid, account] : data.accounts) {
                if (std::find(account.deviceIds.begin(), account.deviceIds.end(), id) != account.deviceIds.end()) {
                    return &account;
                }
            }
            return nullptr;
        };
        return Authenticate(*s, request, *body, find, DeviceAccount{id});
    });

    add("POST", "/v2/account/authenticate/email", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto body = BodyObject(request, refusal);
        if (!body) return refusal;
        // Lower-cased before it is checked, searched or stored, so an address signs in to one
        // account in whatever case it is typed.
        std::string email = LowerAscii(StringField(*body, "email"));
        std::string password = StringField(*body, "password");
        if (auto wrong = CheckEmailAndPassword(email, password)) return *wrong;
        auto find = [&](Data& data) -> const TestAccount* {
            for (const auto& [uid, account] : data.accounts) {
                // The stored address is lower-cased as well, since a test may have put an account
                // into the world with capitals.
                if (LowerAscii(account.email) == email) return &account;
            }
            return nullptr;
        };
        return Authenticate(*s, request, *body, find, EmailAccount{email, password});
    });

    add("POST", "/v2/account/session/refresh", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto body = BodyObject(request, refusal);
        if (!body) return refusal;
        // The token must pass as a refresh token, and its account must still be there: a token can
        // outlast an account removed from the world.
        auto identity = s->CheckToken(StringField(*body, "token"), /*refreshToken=*/true);
        if (!identity || !s->World().Account(identity->userId)) {
            return TestHttpReply::Error(16, "Refresh token invalid or expired.");
        }
        // The new tokens get the variables of this request's body, so a client that wants to keep
        // its variables has to send them again.
        return SessionReply(*s, identity->userId, false, VarsField(*body));
    });

    add("POST", "/v2/session/logout", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto body = BodyObject(request, refusal);
        if (!body) return refusal;
        // The tokens named are refused over HTTP from now on (the socket's upgrade still takes
        // the session token, as the real server's does); naming none ends every session of the
        // user, the upgrade included.
        bool named = false;
        for (const char* key : {"token", "refresh_token"}) {
            auto token = StringField(*body, key);
            // An empty token, or one that is no string, counts as not named. A body with just such
            // fields therefore ends the user's sessions altogether.
            if (token.empty()) continue;
            s->LogOutToken(token);
            named = true;
        }
        // Runs only when neither field named a token; naming one leaves the user's other sessions
        // alone.
        if (!named) s->ExpireTokensOf(request.userId);
        return TestHttpReply::Json(json::object());
    });

    // --- account and users
    add("GET", "/v2/account", [s](const TestHttpRequest& request) {
        auto account = s->World().Account(request.userId);
        if (!account) return TestHttpReply::Error(5, "Account not found.");
        return TestHttpReply::Json(AccountJson(*account));
    });

    add("PUT", "/v2/account", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto body = BodyObject(request, refusal);
        if (!body) return refusal;
        return s->World().With([&](Data& data) {
            auto it = data.accounts.find(request.userId);
            if (it == data.accounts.end()) return TestHttpReply::Error(5, "Account not found.");
            // Handled before the other fields because it is the one that can be refused, so a
            // refused request leaves the account as it was.
            if (auto u = body->find("username"); u != body->end() && u->is_string()) {
                std::string username = u->get<std::string>();
                if (!ValidUsername(username)) return BadRequest("Username invalid, must be 1-128 bytes.");
                const TestAccount* other = FindByUsername(data, username);
                // Finding the caller's own account is fine: a client may send its present username
                // along with other changes.
                if (other && other->userId != request.userId) return BadRequest("Username is already in use.");
                it->second.username = username;
            }
            // An absent field keeps its value, while an empty string clears it. Only the fields
            // named below can be set this way; metadata isn't one of them.
            auto set = [&](const char* key, std::string& field) {
                if (auto f = body->find(key); f != body->end() && f->is_string()) field = f->get<std::string>();
            };
            set("display_name", it->second.displayName);
            set("avatar_url", it->second.avatarUrl);
            set("lang_tag", it->second.langTag);
            set("location", it->second.location);
            set("timezone", it->second.timezone);
            it->second.updateTime = TestServerWorld::Now();
            return TestHttpReply::Json(json::object());
        });
    });

    add("GET", "/v2/user", [s](const TestHttpRequest& request) {
        return s->World().With([&](Data& data) {
            json out = json::object();
            std::set<std::string> seen;
            // One user can be asked for by id, name and Facebook id at once; the set of ids seen
            // keeps them from being listed twice.
            auto addUser = [&](const TestAccount& account) {
                if (seen.insert(account.userId).second) out["users"].push_back(UserJson(account));
            };
            for (const auto& id : request.QueryList("ids")) {
                // A malformed id refuses the whole request, while a well-formed id of nobody is
                // simply left out of the reply.
                if (!detail::IsUuid(id)) return BadRequest("ID '" + id + "' is not a valid system ID.");
                if (auto it = data.accounts.find(id); it != data.accounts.end()) addUser(it->second);
            }
            for (const auto& name : request.QueryList("usernames")) {
                if (const auto* account = FindByUsername(data, name)) addUser(*account);
            }
            for (const auto& fb : request.QueryList("facebook_ids")) {
                for (const auto& [id, account] : data.accounts) {
                    // Accounts without a Facebook id hold an empty one, so an empty query value
                    // would match them all without this check.
                    if (!fb.empty() && account.facebookId == fb) addUser(account);
                }
            }
            return TestHttpReply::Json(out);
        });
    });

    add("POST", "/v2/account/link/email", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto body = BodyObject(request, refusal);
        if (!body) return refusal;
        std::string email = LowerAscii(StringField(*body, "email"));
        std::string password = StringField(*body, "password");
        if (auto wrong = CheckEmailAndPassword(email, password)) return *wrong;
        return s->World().With([&](Data& data) {
            for (const auto& [id, account] : data.accounts) {
                // The caller's own account is skipped, so linking the same address again is
                // allowed and replaces the password.
                if (id != request.userId && LowerAscii(account.email) == email) {
                    return TestHttpReply::Error(6, "Email is already in use.");
                }
            }
            auto it = data.accounts.find(request.userId);
            if (it == data.accounts.end()) return TestHttpReply::Error(5, "Account not found.");
            it->second.email = email;
            it->second.password = password;
            return TestHttpReply::Json(json::object());
        });
    });

    // --- storage
    add("POST", "/v2/storage", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto body = BodyObject(request, refusal);
        if (!body) return refusal;
        return s->World().With([&](Data& data) {
            json out = json::object();
            auto ids = body->find("object_ids");
            if (ids == body->end() || !ids->is_array()) return TestHttpReply::Json(out);
            for (const auto& id : *ids) {
                if (!id.is_object()) continue;
                // The key is collection, key and owner together. An absent user_id looks for an
                // object with an empty owner, not for the caller's.
                auto it = data.storage.find({StringField(id, "collection"), StringField(id, "key"),
                                             StringField(id, "user_id")});
                if (it == data.storage.end()) continue;
                const auto& object = it->second;
                // A read permission of 2 opens the object to everyone and 1 to its owner. With 0
                // even the owner doesn't get it through this route.
                bool readable = object.permissionRead == 2 ||
                                (object.permissionRead == 1 && object.userId == request.userId);
                if (readable) {
                    json read = StorageJson(object);  // others are left out silently
                    // An empty value was left out by the encoder, and the check keeps it from
                    // coming back as an empty field.
                    if (read.contains("value")) read["value"] = Reserialised(object.value);
                    out["objects"].push_back(std::move(read));
                }
            }
            return TestHttpReply::Json(out);
        });
    });

    add("PUT", "/v2/storage", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto body = BodyObject(request, refusal);
        if (!body) return refusal;
        // Objects are written under the caller's own id, whatever owner the body names.
        return s->World().With([&](Data& data) {
            auto objects = body->find("objects");
            // No list, or an empty one, writes nothing and answers an empty object.
            if (objects == body->end() || (objects->is_array() && objects->empty())) {
                return TestHttpReply::Json(json::object());
            }
            if (!objects->is_array()) return BadRequest("No objects were provided.");
            // Every object is checked before any is written: a write is all or nothing.
            for (const auto& o : *objects) {
                if (!o.is_object()) return BadRequest("Invalid object.");
                // The value travels as a string holding JSON text, so it is parsed here just to
                // check it; the text itself is stored as sent.
                auto value = NakamaJson::Parse(StringField(o, "value"));
                if (!value || !value->is_object()) return BadRequest("Value must be a JSON object.");
                auto it = data.storage.find({StringField(o, "collection"), StringField(o, "key"), request.userId});
                std::string version = StringField(o, "version");
                bool exists = it != data.storage.end();
                // An empty version writes unconditionally, "*" only if the object doesn't exist
                // yet, and another text only over an object with exactly that version. So a client
                // holding an old version is refused after someone else's write, and naming a
                // version for a missing object is refused too.
                if ((version == "*" && exists) || (!version.empty() && version != "*" && (!exists || it->second.version != version))) {
                    return BadRequest("Storage write rejected - version check failed.");
                }
                // Objects the server wrote with a write permission of 0, such as the referral
                // records, can't be overwritten by their owner here.
                if (exists && it->second.permissionWrite == 0) {
                    return BadRequest("Storage write rejected - permission denied.");
                }
            }
            json out = json::object();
            // The acknowledgement carries the write's time to the microsecond; the object keeps
            // it to the second, as a later read shows it.
            const auto written = std::chrono::floor<std::chrono::microseconds>(std::chrono::system_clock::now());
            for (const auto& o : *objects) {
                auto key = std::make_tuple(StringField(o, "collection"), StringField(o, "key"), request.userId);
                auto& object = data.storage[key];
                // Indexing has just created the object if it was missing, and an empty version
                // shows that. It must be read before the new version is assigned below.
                bool isNew = object.version.empty();
                object.collection = std::get<0>(key);
                object.key = std::get<1>(key);
                object.userId = request.userId;
                object.value = StringField(o, "value");
                object.version = TestServerWorld::MakeVersion(data);
                // A permission the request leaves out becomes 1, also when an existing object is
                // overwritten: its earlier permission isn't kept.
                object.permissionRead = o.value("permission_read", 1);
                object.permissionWrite = o.value("permission_write", 1);
                object.updateTime = std::chrono::floor<std::chrono::seconds>(written);
                if (isNew) object.createTime = object.updateTime;
                json ack = json::object();
                PutString(ack, "collection", object.collection);
                PutString(ack, "key", object.key);
                PutString(ack, "version", object.version);
                PutString(ack, "user_id", object.userId);
                // A new object is acknowledged with the precise time for both fields. For an
                // existing one the creation time is the stored one, in whole seconds.
                PutTime(ack, "create_time", isNew ? NakamaTimePoint(written) : object.createTime);
                PutTime(ack, "update_time", written);
                out["acks"].push_back(ack);
            }
            return TestHttpReply::Json(out);
        });
    });

    // --- friends
    add("GET", "/v2/friend", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto limit = Limit(request, 1000, 100, refusal);
        if (!limit) return refusal;
        std::optional<int64_t> state;
        // Present but unreadable, or outside 0 to 3, refuses the request; absent means friends of
        // every state.
        if (request.Has("state")) {
            state = ParseInt(request.Query("state"));
            if (!state || *state < 0 || *state > 3) return BadRequest("Invalid state - state must be between 0 and 3.");
        }
        return s->World().With([&](Data& data) {
            std::vector<json> friends;
            for (const auto& [link, friendState] : data.friendState) {
                // A link is stored once in each direction, and its first half is the user whose
                // view it is. Looking at that half gives the state as the caller sees it.
                if (link.first != request.userId || (state && *state != friendState)) continue;
                auto account = data.accounts.find(link.second);
                if (account == data.accounts.end()) continue;
                json f{{"user", UserJson(account->second)}, {"state", friendState}};
                // A link without a recorded time yields a default time here, and that is left out
                // of the reply.
                PutTime(f, "update_time", data.friendUpdated[link]);
                friends.push_back(f);
            }
            // The entries are JSON already, so the encoder hands them back unchanged. When the
            // page is missing, the refusal has been filled with the reason.
            auto page = Page(friends, request, *limit, "friends", "cursor", [](const json& f) { return f; }, refusal);
            return page ? TestHttpReply::Json(*page) : refusal;
        });
    });

    add("POST", "/v2/friend", [s](const TestHttpRequest& request) {
        auto ids = request.QueryList("ids");
        auto usernames = request.QueryList("usernames");
        return s->World().With([&](Data& data) {
            // Naming nobody at all succeeds and does nothing, while naming only users that don't
            // exist is refused further down.
            if (ids.empty() && usernames.empty()) return TestHttpReply::Json(json::object());
            // The targets are gathered and checked before a link changes, so a bad id or the
            // caller's own name leaves every friendship untouched.
            std::vector<std::string> targets;
            for (const auto& id : ids) {
                if (!detail::IsUuid(id)) return BadRequest("Invalid user ID '" + id + "'.");
                if (id == request.userId) return BadRequest("Cannot add self as friend.");
                if (data.accounts.count(id)) targets.push_back(id);
            }
            for (const auto& name : usernames) {
                const auto* account = FindByUsername(data, name);
                if (account && account->userId == request.userId) return BadRequest("Cannot add self as friend.");
                if (account) targets.push_back(account->userId);
            }
            if (targets.empty()) return BadRequest("No valid ID or username was provided.");
            const std::string& me = request.userId;
            std::string myName = data.accounts.count(me) ? data.accounts[me].username : "";
            for (const auto& other : targets) {
                auto mine = data.friendState.find({me, other});
                auto now = TestServerWorld::Now();
                // The caller's view decides: 2 is a request received, so asking back accepts it
                // and sets both views to 0.
                if (mine != data.friendState.end() && mine->second == 2) {
                    // They asked first: this accepts.
                    data.friendState[{me, other}] = data.friendState[{other, me}] = 0;
                    Notify(data, other, -3, myName + " accepted your friend request", {{"username", myName}}, me);
                } else if (mine == data.friendState.end()) {
                    // A new request has two sides: 1 (sent) for the caller and 2 (received) for
                    // the other. A target listed twice finds the 1 on its second turn and is
                    // skipped.
                    data.friendState[{me, other}] = 1;
                    data.friendState[{other, me}] = 2;
                    Notify(data, other, -2, myName + " wants to add you as a friend", {{"username", myName}}, me);
                } else {
                    continue;  // already friends, invited or blocked
                }
                // Reached only after a change, as the skipped case continues above, so repeating a
                // request doesn't renew its time.
                data.friendUpdated[{me, other}] = data.friendUpdated[{other, me}] = now;
            }
            return TestHttpReply::Json(json::object());
        });
    });

    add("DELETE", "/v2/friend", [s](const TestHttpRequest& request) {
        return s->World().With([&](Data& data) {
            std::vector<std::string> targets = request.QueryList("ids");
            for (const auto& name : request.QueryList("usernames")) {
                if (const auto* account = FindByUsername(data, name)) targets.push_back(account->userId);
            }
            for (const auto& other : targets) {
                // Both directions go, whatever their state, so the same call ends a friendship,
                // withdraws a request or declines one. A missing link is no error.
                data.friendState.erase({request.userId, other});
                data.friendState.erase({other, request.userId});
            }
            return TestHttpReply::Json(json::object());
        });
    });

    // --- groups
    add("GET", "/v2/group", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto limit = Limit(request, 100, 100, refusal);
        if (!limit) return refusal;
        // A trailing '%' matches by prefix; a leading one as well makes it a match anywhere.
        std::string name = request.Query("name");
        // "%chess%" is cut to "chess" and matches anywhere, and "chess%" matches by prefix.
        // "%chess" without the trailing sign is compared exactly, sign included, and "%" alone
        // leaves an empty name and so no name filter.
        bool prefix = !name.empty() && name.back() == '%';
        if (prefix) name.pop_back();
        bool anywhere = prefix && !name.empty() && name.front() == '%';
        if (anywhere) name.erase(0, 1);
        std::optional<bool> open;
        // A value that is no flag leaves the filter off, and the same goes for a member count that
        // is no number.
        if (request.Has("open")) open = ParseBool(request.Query("open"));
        std::optional<int64_t> members;
        if (request.Has("members")) members = ParseInt(request.Query("members"));
        std::string lang = request.Query("lang_tag");
        // Checked after the wildcards are removed, so a lone "%" may be combined with the other
        // filters.
        if (!name.empty() && (open || members || !lang.empty())) {
            return BadRequest("name filter cannot be combined with any other filter");
        }
        return s->World().With([&](Data& data) {
            std::vector<json> groups;
            for (const auto& [id, group] : data.groups) {
                if (!name.empty()) {
                    const bool match = anywhere ? group.name.find(name) != std::string::npos
                                       : prefix ? group.name.rfind(name, 0) == 0
                                                : group.name == name;
                    if (!match) continue;
                }
                if (open && group.open != *open) continue;
                if (!lang.empty() && group.langTag != lang) continue;
                // The count is an upper bound: members=10 lists groups with up to ten members, not
                // counting open join requests.
                if (members && GroupEdgeCount(group) > *members) continue;
                groups.push_back(GroupJson(group));
            }
            auto page = Page(groups, request, *limit, "groups", "cursor", [](const json& g) { return g; }, refusal);
            return page ? TestHttpReply::Json(*page) : refusal;
        });
    });

    add("POST", "/v2/group", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto body = BodyObject(request, refusal);
        if (!body) return refusal;
        return s->World().With([&](Data& data) {
            TestGroup group;
            group.name = StringField(*body, "name");
            if (group.name.empty()) return BadRequest("Group name must be set.");
            // Names are unique across groups and compared with their case. The check and the
            // insertion share one With, so two requests can't both take a name.
            for (const auto& [id, other] : data.groups) {
                if (other.name == group.name) return TestHttpReply::Error(6, "Group name is in use.");
            }
            group.id = detail::NewUuid();
            group.creatorId = request.userId;
            group.description = StringField(*body, "description");
            group.avatarUrl = StringField(*body, "avatar_url");
            // An absent or empty language, and below a maximum that isn't positive, keep the
            // default of the group type.
            if (auto lang = StringField(*body, "lang_tag"); !lang.empty()) group.langTag = lang;
            group.open = body->value("open", false);
            if (int max = body->value("max_count", 0); max > 0) group.maxCount = max;
            group.createTime = group.updateTime = TestServerWorld::Now();
            // The creator joins as superadmin (0) before the reply is built, so the new group
            // already reports an edge count of 1.
            group.members.emplace_back(request.userId, 0);
            // Encoded before the group is moved into the map, as the local one is empty
            // afterwards.
            auto reply = TestHttpReply::Json(GroupJson(group));
            data.groups[group.id] = std::move(group);
            return reply;
        });
    });

    add("PUT", "/v2/group/{group_id}", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto body = BodyObject(request, refusal);
        if (!body) return refusal;
        return s->World().With([&](Data& data) {
            auto it = data.groups.find(request.params.at("group_id"));
            // A missing group and a missing right give the same answer, so the caller can't tell
            // which it was.
            if (it == data.groups.end() || !IsAdmin(it->second, request.userId)) {
                return TestHttpReply::Error(5, "Group not found or you're not allowed to update.");
            }
            auto& group = it->second;
            if (auto name = body->find("name"); name != body->end() && name->is_string()) {
                for (const auto& [id, other] : data.groups) {
                    // The group itself is skipped, so sending its present name is no conflict. A
                    // conflict returns before any field has changed.
                    if (id != group.id && other.name == name->get<std::string>()) {
                        return TestHttpReply::Error(6, "Group name is in use.");
                    }
                }
                group.name = name->get<std::string>();
            }
            auto set = [&](const char* key, std::string& field) {
                if (auto f = body->find(key); f != body->end() && f->is_string()) field = f->get<std::string>();
            };
            set("description", group.description);
            set("lang_tag", group.langTag);
            set("avatar_url", group.avatarUrl);
            // Accepts only a boolean, and an absent field keeps the present setting.
            if (auto open = body->find("open"); open != body->end() && open->is_boolean()) group.open = open->get<bool>();
            group.updateTime = TestServerWorld::Now();
            return TestHttpReply::Json(json::object());
        });
    });

    add("DELETE", "/v2/group/{group_id}", [s](const TestHttpRequest& request) {
        return s->World().With([&](Data& data) {
            auto it = data.groups.find(request.params.at("group_id"));
            // A missing group and a caller who isn't listed both end as null, so one test covers
            // them. Deleting takes a superadmin; an admin's state of 1 isn't enough.
            auto* state = it == data.groups.end() ? nullptr : MemberState(it->second, request.userId);
            if (!state || *state != 0) return BadRequest("Group not found or you're not allowed to delete.");
            data.groups.erase(it);
            return TestHttpReply::Json(json::object());
        });
    });

    add("POST", "/v2/group/{group_id}/join", [s](const TestHttpRequest& request) {
        TestHttpReply reply = s->World().With([&](Data& data) {
            auto it = data.groups.find(request.params.at("group_id"));
            if (it == data.groups.end()) return TestHttpReply::Error(5, "Group not found.");
            auto& group = it->second;
            // Joining again changes nothing and posts nothing, whether the user is a member or has
            // a request waiting.
            if (MemberState(group, request.userId)) return TestHttpReply::Json(json::object());
            if (group.open) {
                // Applies to open groups, where the user becomes a member at once. Open join
                // requests aren't in the count and don't fill the group.
                if (GroupEdgeCount(group) >= group.maxCount) return BadRequest("Group is full.");
                group.members.emplace_back(request.userId, 2);
                PostMembershipMessage(data, group, request.userId, 3);
                return TestHttpReply::Json(json::object());
            }
            // A closed group takes the user as a request (3). No message is posted in the channel
            // yet; that comes with code 4 when an admin accepts.
            group.members.emplace_back(request.userId, 3);
            std::string name = data.accounts.count(request.userId) ? data.accounts[request.userId].username : "";
            for (const auto& [member, state] : group.members) {
                // Superadmins are told of the request; admins with state 1 aren't, though they may
                // accept it.
                if (state == 0) {
                    Notify(data, member, -5, "User " + name + " wants to join your group",
                           {{"group_id", group.id}, {"username", name}}, request.userId);
                }
            }
            return TestHttpReply::Json(json::object());
        });
        FlushPosted(*s);
        return reply;
    });

    add("POST", "/v2/group/{group_id}/leave", [s](const TestHttpRequest& request) {
        TestHttpReply reply = s->World().With([&](Data& data) {
            auto it = data.groups.find(request.params.at("group_id"));
            if (it == data.groups.end()) return TestHttpReply::Error(5, "Group not found.");
            auto& members = it->second.members;
            auto* state = MemberState(it->second, request.userId);
            if (!state) return TestHttpReply::Json(json::object());
            // A group keeps at least one superadmin this way. With two of them, either can leave.
            if (*state == 0 && std::count_if(members.begin(), members.end(), [](auto& m) { return m.second == 0; }) == 1) {
                return BadRequest("Cannot leave group when you are the last superadmin.");
            }
            // The state pointer from above leads into this vector and must not be used after the
            // erase. Leaving also withdraws a join request.
            std::erase_if(members, [&](const auto& m) { return m.first == request.userId; });
            PostMembershipMessage(data, it->second, request.userId, 5);
            return TestHttpReply::Json(json::object());
        });
        FlushPosted(*s);
        return reply;
    });

    add("POST", "/v2/group/{group_id}/add", [s](const TestHttpRequest& request) {
        return ChangeMembers(*s, request, [&](Data& data, TestGroup& group, const std::string& userId) {
            // Someone already listed is only changed if they had asked to join; members keep their
            // state and get neither message nor notification.
            if (auto* state = MemberState(group, userId)) {
                if (*state == 3) {
                    *state = 2;  // a join request is accepted
                    PostMembershipMessage(data, group, userId, 4);
                }
                return;
            }
            group.members.emplace_back(userId, 2);
            PostMembershipMessage(data, group, userId, 4);
            // Sent to users added without having asked. An accepted request posts the channel
            // message but not this notification.
            Notify(data, userId, -4, "You've been added to group " + group.name,
                   {{"group_id", group.id}, {"name", group.name}}, request.userId);
        });
    });

    add("POST", "/v2/group/{group_id}/kick", [s](const TestHttpRequest& request) {
        return ChangeMembers(*s, request, [&](Data& data, TestGroup& group, const std::string& userId) {
            auto* state = MemberState(group, userId);
            auto* mine = MemberState(group, request.userId);
            // The caller passed the admin check and can't kick themselves, so their own entry is
            // still there when it is read. An admin can't remove a superadmin. Join requests can
            // be kicked too, which declines them.
            if (!state || userId == request.userId || (*state == 0 && *mine != 0)) return;
            std::erase_if(group.members, [&](const auto& m) { return m.first == userId; });
            PostMembershipMessage(data, group, userId, 6);
        });
    });

    add("POST", "/v2/group/{group_id}/promote", [s](const TestHttpRequest& request) {
        return ChangeMembers(*s, request, [&](Data& data, TestGroup& group, const std::string& userId) {
            // A lower number is a higher rank, so promoting subtracts: 2 becomes 1 and 1 becomes
            // 0. A join request (3) is excluded because the same step would make it a member.
            if (auto* state = MemberState(group, userId); state && *state > 0 && *state < 3) {
                --*state;
                PostMembershipMessage(data, group, userId, 7);
            }
        });
    });

    add("POST", "/v2/group/{group_id}/demote", [s](const TestHttpRequest& request) {
        return ChangeMembers(*s, request, [&](Data& data, TestGroup& group, const std::string& userId) {
            // Stops at 2, as one more step would turn a member into a join request.
            if (auto* state = MemberState(group, userId); state && *state < 2) {
                ++*state;
                PostMembershipMessage(data, group, userId, 9);
            }
        });
    });

    add("GET", "/v2/group/{group_id}/user", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto limit = Limit(request, 100, 100, refusal);
        if (!limit) return refusal;
        std::optional<int64_t> state;
        // Text that is no number leaves the filter off, unlike in the friend list, where it is
        // refused.
        if (request.Has("state")) state = ParseInt(request.Query("state"));
        return s->World().With([&](Data& data) {
            auto it = data.groups.find(request.params.at("group_id"));
            if (it == data.groups.end()) return TestHttpReply::Error(5, "Group not found.");
            std::vector<json> users;
            for (const auto& [userId, memberState] : it->second.members) {
                // Without a filter, open join requests are listed along with the members and can
                // be told apart by their state of 3. Members whose account is gone are left out.
                if (state && *state != memberState) continue;
                auto account = data.accounts.find(userId);
                if (account == data.accounts.end()) continue;
                users.push_back({{"user", UserJson(account->second)}, {"state", memberState}});
            }
            auto page = Page(users, request, *limit, "group_users", "cursor", [](const json& u) { return u; }, refusal);
            return page ? TestHttpReply::Json(*page) : refusal;
        });
    });

    add("GET", "/v2/user/{user_id}/group", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto limit = Limit(request, 100, 100, refusal);
        if (!limit) return refusal;
        std::optional<int64_t> state;
        if (request.Has("state")) state = ParseInt(request.Query("state"));
        return s->World().With([&](Data& data) {
            std::vector<json> groups;
            const auto& userId = request.params.at("user_id");
            for (auto& [id, group] : data.groups) {
                // Groups the user has only asked to join are found as well, with a state of 3. The
                // user comes from the path, so it need not be the caller.
                auto* memberState = MemberState(group, userId);
                if (!memberState || (state && *state != *memberState)) continue;
                groups.push_back({{"group", GroupJson(group)}, {"state", *memberState}});
            }
            auto page = Page(groups, request, *limit, "user_groups", "cursor", [](const json& g) { return g; }, refusal);
            return page ? TestHttpReply::Json(*page) : refusal;
        });
    });

    // --- chat history and notifications
    add("GET", "/v2/channel/{channel_id}", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto limit = Limit(request, 100, 10, refusal);
        if (!limit) return refusal;
        const auto& channelId = request.params.at("channel_id");
        if (!ValidChannelId(channelId)) return BadRequest("Invalid channel ID.");
        // A value that can't be read counts as false, which gives the newest messages first.
        bool forward = ParseBool(request.Query("forward", "false")).value_or(false);
        return s->World().With([&](Data& data) {
            std::vector<ChannelMessage> messages;
            for (const auto& m : data.channelMessages) {
                if (m.channelId == channelId) messages.push_back(m);
            }
            // Messages are stored in the order they were posted, so reversing the copy is enough.
            // It precedes the mixing within seconds, which works on the final direction.
            if (!forward) std::reverse(messages.begin(), messages.end());  // newest first
            // Kept to the second: messages of one second come in an order of their own.
            TestServerWorld::ShuffleWithinSeconds(data, messages);
            for (auto& m : messages) m.content = Reserialised(m.content);
            auto page = Page(messages, request, *limit, "messages", "next_cursor",
                             TestRealtimeRecords::EncodeChannelMessage, refusal);
            if (!page) return refusal;
            // Page has already accepted this cursor, so the fallback of 0 isn't reached by a bad
            // one. An offset of 30 with a limit of 20 goes back to 10, and an offset below the
            // limit goes back to the start.
            auto offset = ReadCursor(request.Query("cursor")).value_or(0);
            if (offset > 0) (*page)["prev_cursor"] = MakeCursor(offset > static_cast<size_t>(*limit) ? offset - *limit : 0);
            (*page)["cacheable_cursor"] = MakeCursor(messages.size());
            return TestHttpReply::Json(*page);
        });
    });

    add("GET", "/v2/notification", [s](const TestHttpRequest& request) {
        TestHttpReply refusal;
        auto limit = Limit(request, 100, 100, refusal);
        if (!limit) return refusal;
        auto from = ReadCursor(request.Query("cacheable_cursor"));
        if (!from) return BadRequest("Cursor is invalid or expired.");
        return s->World().With([&](Data& data) {
            json out = json::object();
            // The cursor counts every notification the user had when it was made, so passing
            // it back gives only newer ones.
            size_t index = 0, shown = 0;
            for (const auto& n : data.notifications) {
                if (n.userId != request.userId) continue;
                // The index goes up before the limit is looked at, so it ends as the user's total
                // even when the page is full.
                if (index++ < *from || shown >= static_cast<size_t>(*limit)) continue;
                json listed = NotificationJson(n);
                if (listed.contains("content")) listed["content"] = Reserialised(n.content);
                out["notifications"].push_back(std::move(listed));
                ++shown;
            }
            // With 7 notifications, a cursor at 3 and a limit of 2, two are shown and the new
            // cursor is 5, so the rest follow next time. If deletions left fewer than the old
            // cursor says, it falls back to the present total.
            out["cacheable_cursor"] = MakeCursor(std::min(index, *from + shown));
            return TestHttpReply::Json(out);
        });
    });

    add("DELETE", "/v2/notification", [s](const TestHttpRequest& request) {
        auto ids = request.QueryList("ids");
        s->World().With([&](Data& data) {
            std::erase_if(data.notifications, [&](const TestNotification& n) {
                // Ids belonging to other users, or to nobody, are passed over, and the reply is
                // the same empty object.
                return n.userId == request.userId && std::find(ids.begin(), ids.end(), n.id) != ids.end();
            });
        });
        return TestHttpReply::Json(json::object());
    });

    // --- leaderboards and tournaments
    add("GET", "/v2/leaderboard/{leaderboard_id}", [s](const TestHttpRequest& request) {
        return s->World().With([&](Data& data) {
            const auto& id = request.params.at("leaderboard_id");
            if (!data.leaderboards.count(id)) return TestHttpReply::Error(5, "Leaderboard not found.");
            // Leaderboards are ranked descending here; only tournaments read a sort order from
            // their data.
            return ListRecords(request, Ranked(data, id, false), "");
        });
    });

    add("GET", "/v2/leaderboard/{leaderboard_id}/owner/{owner_id}", [s](const TestHttpRequest& request) {
        return s->World().With([&](Data& data) {
            const auto& id = request.params.at("leaderboard_id");
            if (!data.leaderboards.count(id)) return TestHttpReply::Error(5, "Leaderboard not found.");
            return ListRecords(request, Ranked(data, id, false), request.params.at("owner_id"));
        });
    });

    add("GET", "/v2/tournament/{tournament_id}", [s](const TestHttpRequest& request) {
        return s->World().With([&](Data& data) {
            auto it = data.tournaments.find(request.params.at("tournament_id"));
            if (it == data.tournaments.end()) return TestHttpReply::Error(5, "Tournament not found.");
            // A sort order of 0 ranks the lowest score first, and another value the highest.
            return ListRecords(request, Ranked(data, it->first, it->second.sortOrder == 0), "");
        });
    });

    add("GET", "/v2/tournament/{tournament_id}/owner/{owner_id}", [s](const TestHttpRequest& request) {
        return s->World().With([&](Data& data) {
            auto it = data.tournaments.find(request.params.at("tournament_id"));
            if (it == data.tournaments.end()) return TestHttpReply::Error(5, "Tournament not found.");
            // Must use the same direction as the plain list, or an owner's rank would differ
            // between the two routes.
            return ListRecords(request, Ranked(data, it->first, it->second.sortOrder == 0),
                               request.params.at("owner_id"));
        });
    });

    add("POST", "/v2/tournament/{tournament_id}/join", [s](const TestHttpRequest& request) {
        return s->World().With([&](Data& data) {
            auto it = data.tournaments.find(request.params.at("tournament_id"));
            if (it == data.tournaments.end()) return TestHttpReply::Error(5, "Tournament not found.");
            it->second.joined.insert(request.userId);
            return TestHttpReply::Json(json::object());
        });
    });

    // --- RPC: the body is a JSON string holding the payload (or the raw payload with unwrap).
    auto rpc = [s](const TestHttpRequest& request) {
        std::string payload;
        // Its presence decides, not its value, so unwrap=false unwraps too.
        bool unwrap = request.Has("unwrap");
        if (request.method == "POST" && !unwrap) {
            auto body = NakamaJson::Parse(request.body);
            if (!body || !body->is_string()) {
                // An ordered object keeps the fields as assigned: error, message, code. The plain
                // type would sort them by name.
                nlohmann::ordered_json error;
                std::string text = body ? "json: cannot unmarshal " + std::string(body->type_name()) +
                                              " into Go value of type string"
                                        : "unexpected EOF";
                error["error"] = text;
                error["message"] = text;
                error["code"] = 3;
                return TestHttpReply::Raw(400, error.dump());
            }
            // The parsed string is the payload, with one level of escaping removed. A GET request
            // takes neither branch and calls the procedure with an empty payload.
            payload = body->get<std::string>();
        } else if (request.method == "POST") {
            payload = request.body;
        }
        TestRpcCall call{request.params.at("id"), payload, request.userId, "http", request.query};
        // Called without holding the world's lock, as the procedures take it themselves through
        // the world's methods.
        TestRpcReply reply = s->CallRpc(call);
        if (!reply.ok) {
            // Code 5 alone isn't enough: a registered procedure can fail with it too, for a
            // missing receiver for example. Asking whether the procedure exists separates the two,
            // and their bodies differ.
            if (reply.grpcCode == 5 && !s->HasRpc(call.id)) {
                nlohmann::ordered_json error;
                error["error"] = "RPC function not found";
                error["message"] = "RPC function not found";
                error["code"] = 5;
                return TestHttpReply::Raw(404, error.dump());
            }
            nlohmann::ordered_json error;
            error["code"] = reply.grpcCode;
            // An empty object here, where the other two failures carry text, so a client should
            // read "message".
            error["error"] = json::object();
            error["message"] = reply.message;
            return TestHttpReply::Raw(detail::HttpStatusForGrpcCode(reply.grpcCode), error.dump());
        }
        // The payload goes out as it is. Without unwrap it is a string inside an object, and an
        // empty payload leaves that object empty.
        if (unwrap) return TestHttpReply::Raw(200, reply.payload);
        json body = json::object();
        PutString(body, "payload", reply.payload);
        return TestHttpReply::Json(body);
    };
    // Both methods share one handler, which tells them apart by the request's method.
    add("POST", "/v2/rpc/{id}", rpc);
    add("GET", "/v2/rpc/{id}", rpc);
}

}  // namespace detail
