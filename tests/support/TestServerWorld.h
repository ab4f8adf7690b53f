#pragma once
// The test server's data: what the real server keeps in its database, held in memory. Tests
// put canned records in before a call and read them back after; the server's default routes
// work on the same data. Thread-safe: every method locks, and With() gives a handler several
// steps under one lock.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "sdk/nakama/NakamaRealtimeTypes.h"

struct TestAccount {
    std::string userId;    // made up when empty
    std::string username;  // made up when empty
    std::string displayName;
    std::string avatarUrl;
    std::string langTag = "en";
    std::string location;
    std::string timezone;
    std::string metadata = "{}";
    std::string wallet = "{}";
    std::string email;
    std::string password;
    std::vector<std::string> deviceIds;
    std::string customId;
    std::string facebookId;
    bool online = false;
    int32_t edgeCount = 0;
    NakamaTimePoint createTime{};  // now when left at the epoch
    NakamaTimePoint updateTime{};
    NakamaTimePoint verifyTime{};
    NakamaTimePoint disableTime{};
};

struct TestStorageObject {
    std::string collection;
    std::string key;
    std::string userId;
    std::string value = "{}";  // a JSON object as text
    std::string version;       // made up on every write
    int32_t permissionRead = 1;
    int32_t permissionWrite = 1;
    NakamaTimePoint createTime{};
    NakamaTimePoint updateTime{};
};

struct TestGroup {
    std::string id;  // made up when empty
    std::string creatorId;
    std::string name;
    std::string description;
    std::string langTag = "en";
    std::string metadata = "{}";
    std::string avatarUrl;
    bool open = false;
    int32_t maxCount = 100;
    NakamaTimePoint createTime{};
    NakamaTimePoint updateTime{};
    // In joining order: user id and state (0 superadmin, 1 admin, 2 member, 3 join request).
    std::vector<std::pair<std::string, int32_t>> members;
};

struct TestNotification {
    std::string id;  // made up when empty
    std::string userId;  // the recipient
    std::string subject;
    std::string content = "{}";
    int32_t code = 0;
    std::string senderId;  // empty: sent by the server
    NakamaTimePoint createTime{};
    bool persistent = true;
};

struct TestLeaderboardRecord {
    std::string leaderboardId;
    std::string ownerId;
    std::string username;
    int64_t score = 0;
    int64_t subscore = 0;
    int32_t numScore = 1;
    std::string metadata = "{}";
    NakamaTimePoint createTime{};
    NakamaTimePoint updateTime{};
    NakamaTimePoint expiryTime{};
    int32_t maxNumScore = 1000000;
};

struct TestTournament {
    std::string id;
    std::string title;
    std::string description;
    int32_t category = 0;
    int32_t sortOrder = 1;  // 0 ascending, 1 descending
    int32_t maxSize = 0;
    int32_t maxNumScore = 1000000;
    bool joinRequired = false;
    std::string metadata = "{}";
    NakamaTimePoint startTime{};
    NakamaTimePoint endTime{};
    std::set<std::string> joined;  // user ids
};

class TestServerWorld {
public:
    // Everything, for handlers that need several steps under one lock (With).
    struct Data {
        std::map<std::string, TestAccount> accounts;  // by user id
        // By (collection, key, user id).
        std::map<std::tuple<std::string, std::string, std::string>, TestStorageObject> storage;
        // friendState[{a, b}] is b's state as a's friend list shows it (0 friend, 1 invite sent,
        // 2 invite received, 3 blocked).
        std::map<std::pair<std::string, std::string>, int32_t> friendState;
        std::map<std::pair<std::string, std::string>, NakamaTimePoint> friendUpdated;
        std::map<std::string, TestGroup> groups;
        std::vector<ChannelMessage> channelMessages;  // in sending order
        std::vector<TestNotification> notifications;  // in sending order
        std::set<std::string> leaderboards;
        std::vector<TestLeaderboardRecord> leaderboardRecords;  // tournaments' records too
        std::map<std::string, TestTournament> tournaments;
        uint64_t nextVersion = 1;
        // With a seed, lists the real server orders only to the second (channel history) give
        // the items of one second in a seeded order; without one, in sending order.
        std::optional<std::mt19937> listOrder;
    };

    template <typename F>
    auto With(F&& f) {
        std::lock_guard lock(mutex);
        return std::forward<F>(f)(data);
    }

    // --- accounts
    // Adds or replaces an account; gives its user id.
    std::string AddAccount(TestAccount account);
    [[nodiscard]] std::optional<TestAccount> Account(const std::string& userId) const;
    [[nodiscard]] std::optional<TestAccount> AccountByUsername(const std::string& username) const;
    bool EditAccount(const std::string& userId, const std::function<void(TestAccount&)>& edit);

    // --- storage
    // Adds or replaces an object; gives its new version.
    std::string PutObject(TestStorageObject object);
    [[nodiscard]] std::optional<TestStorageObject> Object(const std::string& collection, const std::string& key,
                                                          const std::string& userId) const;

    // --- friends: both sides of a link (a's view of b and b's view of a).
    void SetFriends(const std::string& a, const std::string& b, int32_t stateForA, int32_t stateForB);
    [[nodiscard]] std::optional<int32_t> FriendState(const std::string& viewer, const std::string& other) const;

    // --- groups
    std::string AddGroup(TestGroup group);
    [[nodiscard]] std::optional<TestGroup> Group(const std::string& id) const;

    // --- chat history, notifications, leaderboards, tournaments
    void AddChannelMessage(ChannelMessage message);
    std::string AddNotification(TestNotification notification);
    [[nodiscard]] std::vector<TestNotification> NotificationsOf(const std::string& userId) const;
    void AddLeaderboard(const std::string& id);
    void AddLeaderboardRecord(TestLeaderboardRecord record);
    void AddTournament(TestTournament tournament);
    [[nodiscard]] std::optional<TestTournament> Tournament(const std::string& id) const;

    // Seeds (or, with none, ends) the order of the items of one second in channel history.
    void SetListOrderSeed(std::optional<uint32_t> seed);

    // Helpers of the default routes; call them under With().
    // Shuffles each run of messages created in the same second, when a seed is set.
    static void ShuffleWithinSeconds(Data& data, std::vector<ChannelMessage>& messages);
    static std::string MakeVersion(Data& data);
    static NakamaTimePoint Now();

private:
    mutable std::mutex mutex;
    Data data;
};
