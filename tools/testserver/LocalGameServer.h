#pragma once
// The test server set up as a game server to play against: fixed port, the online-services
// document, every procedure of the game answered from fixture files, the economy played from its
// own fixtures (economy/: the catalogue and the store lists; buying and equipping change the
// player's wallet, owned list and profile), new accounts that start with a level, a wallet and
// the free cosmetics, the daily login reward played from the fixture's table, the account web
// service of e-mail one-time codes, parties and ratings with state, and online matches on the
// real clock (the matchmaker groups the tickets of the fixture's arenas, seats bots where players
// searching together leave seats after 10 seconds, and the server runs each match, takes its fees
// and pays its rewards and experience by the fixture's level table), and the three coin
// leaderboards with fixture players and the coins earned in those matches. Used by
// pemtar-testserver and by its own tests.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>

class TestCodeService;
class TestServerAds;
class TestServerLuckyWheel;
class TestServerEconomy;
class TestServerFreeRewards;
class TestServer;
class TestServerDailyLogin;
class TestServerLeaderboards;
class TestServerMatches;
class TestServerParty;
class TestServerProgression;
class TestServerPurchases;
class TestServerRealtime;
class TestServerReferral;
class TestServerSocial;
class TestServerGroupChat;
class TestServerTournament;

struct LocalGameServerOptions {
    uint16_t port = 7350;             // 0: a free port (tests)
    std::filesystem::path fixtures;   // OnlineServicesConfig.json, procedures.json, economy/
    std::optional<uint32_t> seed;     // the order of replies and the events they cause
    // The matches tick on the server's own clock; without it they stand still until
    // Matches().SetTime moves them (tests, on their loop's virtual time).
    bool realTime = true;
    // The level a new account starts at, to play what unlocks later.
    int32_t startingLevel = 1;
};

class LocalGameServer {
public:
    // Throws when a fixture is missing or malformed, or a procedure of the game has no reply.
    explicit LocalGameServer(const LocalGameServerOptions& options);
    ~LocalGameServer();
    LocalGameServer(const LocalGameServer&) = delete;
    LocalGameServer& operator=(const LocalGameServer&) = delete;

    [[nodiscard]] TestServer& Server();
    [[nodiscard]] TestServerRealtime& Realtime();
    // The account web service of e-mail one-time codes, on the same address; the e-mail
    // configuration procedure points at it.
    [[nodiscard]] TestCodeService& CodeService();
    [[nodiscard]] TestServerMatches& Matches();
    [[nodiscard]] TestServerEconomy& Economy();
    [[nodiscard]] TestServerProgression& Progression();
    // The purchase verifier (https, on the next port), the web payment pages and the crediting.
    [[nodiscard]] TestServerPurchases& Purchases();

private:
    std::unique_ptr<TestServer> server;
    std::unique_ptr<TestServerRealtime> realtime;
    std::unique_ptr<TestCodeService> codes;
    std::unique_ptr<TestServerLeaderboards> leaderboards;
    std::unique_ptr<TestServerMatches> matches;
    std::unique_ptr<TestServerParty> party;
    std::unique_ptr<TestServerEconomy> economy;
    std::unique_ptr<TestServerDailyLogin> dailyLogin;
    std::unique_ptr<TestServerAds> ads;
    std::unique_ptr<TestServerLuckyWheel> luckyWheel;
    std::unique_ptr<TestServerSocial> social;
    std::unique_ptr<TestServerGroupChat> groupChat;
    std::unique_ptr<TestServerProgression> progression;
    std::unique_ptr<TestServerPurchases> purchases;
    std::unique_ptr<TestServerReferral> referral;
    std::unique_ptr<TestServerFreeRewards> freeRewards;
    std::unique_ptr<TestServerTournament> tournament;
};
