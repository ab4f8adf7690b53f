/*
 * Keeps the test server's accounts, storage objects, friend links, groups, messages, notifications
 * and boards in memory behind one mutex. The writers fill in missing ids and times, lock, and
 * store the record; the readers lock and hand back copies, so a caller's result doesn't change
 * with later writes. The mutex is not recursive: code already running under the lock, in With() or
 * an EditAccount callback, must not call a locking method. The static helpers take no lock, so
 * those given Data rely on the caller holding it.
 */
#include "tests/support/TestServerWorld.h"

#include <algorithm>
#include <chrono>
#include <random>

#include "tests/support/TestServerTokens.h"

namespace {

// Made-up usernames look like the server's: ten letters.
std::string RandomUsername() {
    static const char* letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::random_device device;
    std::string name;
    // The 52 is the length of the letters string (26 lower case, 26 upper case) and has to change
    // with it.
    for (int i = 0; i < 10; ++i) name += letters[device() % 52];
    return name;
}

// A time at the epoch counts as unset. The creation time is settled first because the update time
// falls back to it, so a record with neither gets two equal times.
void StampTimes(NakamaTimePoint& create, NakamaTimePoint& update) {
    if (create == NakamaTimePoint{}) create = TestServerWorld::Now();
    if (update == NakamaTimePoint{}) update = create;
}

}  // namespace

NakamaTimePoint TestServerWorld::Now() {
    // Whole seconds, as most of the server's timestamps are.
    return std::chrono::time_point_cast<std::chrono::seconds>(std::chrono::system_clock::now());
}

// The counter alone makes versions differ within one world: the first is "v1-" and eight UUID
// characters, the next starts "v2-". It changes data, so call it under the lock.
std::string TestServerWorld::MakeVersion(Data& data) {
    return "v" + std::to_string(data.nextVersion++) + "-" + detail::NewUuid().substr(0, 8);
}

std::string TestServerWorld::AddAccount(TestAccount account) {
    if (account.userId.empty()) account.userId = detail::NewUuid();
    if (account.username.empty()) account.username = RandomUsername();
    StampTimes(account.createTime, account.updateTime);
    std::lock_guard lock(mutex);
    // Copied before the move below empties the account.
    std::string id = account.userId;
    data.accounts[id] = std::move(account);
    return id;
}

std::optional<TestAccount> TestServerWorld::Account(const std::string& userId) const {
    std::lock_guard lock(mutex);
    auto it = data.accounts.find(userId);
    if (it == data.accounts.end()) return std::nullopt;
    return it->second;
}

// A linear scan in user id order. Adding an account does not check for a taken username, so among
// duplicates the lowest user id wins.
std::optional<TestAccount> TestServerWorld::AccountByUsername(const std::string& username) const {
    std::lock_guard lock(mutex);
    for (const auto& [id, account] : data.accounts) {
        if (account.username == username) return account;
    }
    return std::nullopt;
}

// The edit runs on the stored account under the lock. Changing userId in it would not move the
// account to a new map key.
bool TestServerWorld::EditAccount(const std::string& userId, const std::function<void(TestAccount&)>& edit) {
    std::lock_guard lock(mutex);
    auto it = data.accounts.find(userId);
    if (it == data.accounts.end()) return false;
    edit(it->second);
    return true;
}

// Any version passed in is overwritten. Replacing an object does not carry over the old creation
// time: it comes from the argument, or is now.
std::string TestServerWorld::PutObject(TestStorageObject object) {
    std::lock_guard lock(mutex);
    object.version = MakeVersion(data);
    StampTimes(object.createTime, object.updateTime);
    std::string version = object.version;
    auto key = std::make_tuple(object.collection, object.key, object.userId);
    data.storage[key] = std::move(object);
    return version;
}

std::optional<TestStorageObject> TestServerWorld::Object(const std::string& collection, const std::string& key,
                                                         const std::string& userId) const {
    std::lock_guard lock(mutex);
    auto it = data.storage.find(std::make_tuple(collection, key, userId));
    if (it == data.storage.end()) return std::nullopt;
    return it->second;
}

void TestServerWorld::SetFriends(const std::string& a, const std::string& b, int32_t stateForA, int32_t stateForB) {
    std::lock_guard lock(mutex);
    data.friendState[{a, b}] = stateForA;
    data.friendState[{b, a}] = stateForB;
    // One reading of the clock serves both directions, so the two sides can't differ by a second.
    data.friendUpdated[{a, b}] = data.friendUpdated[{b, a}] = Now();
}

// No value means no link at all, which differs from state 0, a friend.
std::optional<int32_t> TestServerWorld::FriendState(const std::string& viewer, const std::string& other) const {
    std::lock_guard lock(mutex);
    auto it = data.friendState.find({viewer, other});
    if (it == data.friendState.end()) return std::nullopt;
    return it->second;
}

std::string TestServerWorld::AddGroup(TestGroup group) {
    if (group.id.empty()) group.id = detail::NewUuid();
    StampTimes(group.createTime, group.updateTime);
    std::lock_guard lock(mutex);
    std::string id = group.id;
    data.groups[id] = std::move(group);
    return id;
}

std::optional<TestGroup> TestServerWorld::Group(const std::string& id) const {
    std::lock_guard lock(mutex);
    auto it = data.groups.find(id);
    if (it == data.groups.end()) return std::nullopt;
    return it->second;
}

void TestServerWorld::AddChannelMessage(ChannelMessage message) {
    if (message.messageId.empty()) message.messageId = detail::NewUuid();
    StampTimes(message.createTime, message.updateTime);
    std::lock_guard lock(mutex);
    data.channelMessages.push_back(std::move(message));
}

std::string TestServerWorld::AddNotification(TestNotification notification) {
    if (notification.id.empty()) notification.id = detail::NewUuid();
    if (notification.createTime == NakamaTimePoint{}) notification.createTime = Now();
    std::lock_guard lock(mutex);
    std::string id = notification.id;
    data.notifications.push_back(std::move(notification));
    return id;
}

std::vector<TestNotification> TestServerWorld::NotificationsOf(const std::string& userId) const {
    std::lock_guard lock(mutex);
    std::vector<TestNotification> out;
    for (const auto& n : data.notifications) {
        if (n.userId == userId) out.push_back(n);
    }
    return out;
}

void TestServerWorld::AddLeaderboard(const std::string& id) {
    std::lock_guard lock(mutex);
    data.leaderboards.insert(id);
}

// Registers the board as well, so AddLeaderboard need not come first. Records are appended: a
// second one for the same owner stands beside the first.
void TestServerWorld::AddLeaderboardRecord(TestLeaderboardRecord record) {
    StampTimes(record.createTime, record.updateTime);
    std::lock_guard lock(mutex);
    data.leaderboards.insert(record.leaderboardId);
    data.leaderboardRecords.push_back(std::move(record));
}

void TestServerWorld::AddTournament(TestTournament tournament) {
    std::lock_guard lock(mutex);
    data.tournaments[tournament.id] = std::move(tournament);
}

std::optional<TestTournament> TestServerWorld::Tournament(const std::string& id) const {
    std::lock_guard lock(mutex);
    auto it = data.tournaments.find(id);
    if (it == data.tournaments.end()) return std::nullopt;
    return it->second;
}

void TestServerWorld::SetListOrderSeed(std::optional<uint32_t> seed) {
    std::lock_guard lock(mutex);
    if (seed) {
        // Setting the same seed again restarts the sequence; each shuffle in between advances it.
        data.listOrder.emplace(*seed);
    } else {
        data.listOrder.reset();
    }
}

// Only neighbours are compared, so messages must already be in time order, either way. Created at
// 10.2, 10.7 and 11.0 seconds, the first two form a run that may swap, and the third stays last.
void TestServerWorld::ShuffleWithinSeconds(Data& data, std::vector<ChannelMessage>& messages) {
    if (!data.listOrder) return;
    const auto second = [](const ChannelMessage& m) { return std::chrono::floor<std::chrono::seconds>(m.createTime); };
    for (size_t from = 0; from < messages.size();) {
        size_t to = from + 1;
        while (to < messages.size() && second(messages[to]) == second(messages[from])) ++to;
        std::shuffle(messages.begin() + static_cast<std::ptrdiff_t>(from), messages.begin() + static_cast<std::ptrdiff_t>(to),
                     *data.listOrder);
        from = to;
    }
}
