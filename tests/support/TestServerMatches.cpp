/*
 * Hosts matches on a test server: pairs waiting tickets into groups, builds a game for each group,
 * feeds it joins, data, departures and time, and writes its effects to wallets, profiles and win
 * histories. Events reach a game under one lock, the messages it produces are queued meanwhile,
 * and they are pushed to players only after the lock is released. Time comes from a background
 * ticker or from SetTime, both posted to the server thread, and each tick may also run
 * matchmaking. Callbacks hold weak references, so work that outlives the owner finds nothing to
 * run on, and the owner must stop the ticker before it goes.
 */
#include "tests/support/TestServerMatches.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "match/ArenaDatas.h"
#include "tests/support/TestServer.h"
#include "tests/support/TestServerRealtime.h"
#include "tests/support/TestServerWorld.h"

namespace {

// The server names its bots in the game's own digits ("ربات ۱"), as the screens write numbers.
std::string PersianDigits(const std::string& text) {
    // Strings rather than characters, because each of these digits takes more than one byte in
    // UTF-8. Other bytes are copied one at a time, which leaves multi-byte text intact: "a12"
    // becomes "a۱۲".
    static const char* const kDigits[] = {"۰", "۱", "۲", "۳", "۴", "۵", "۶", "۷", "۸", "۹"};
    std::string out;
    for (char c : text) out += c >= '0' && c <= '9' ? kDigits[c - '0'] : std::string(1, c);
    return out;
}

using Json = nlohmann::json;

// The fee is in coins and boxCount is 8 for each arena built here; the caller chooses the seats,
// the type, the fee amount and the rewards.
ArenaItem Arena(std::string name, int32_t players, ArenaTypeEnum type, int32_t fee,
                std::vector<VirtualCurrency> first, std::vector<VirtualCurrency> second,
                std::vector<VirtualCurrency> looser) {
    ArenaItem arena;
    arena.name = std::move(name);
    arena.arenaType = type;
    arena.boxCount = 8;
    arena.playerCount = players;
    arena.feeCurrencyData.CurrencyType = CurrencyType::Coin;
    arena.feeCurrencyData.Amount = fee;
    arena.virtualCurrencyWinnerFirst = std::move(first);
    arena.virtualCurrencyWinnerSecond = std::move(second);
    arena.virtualCurrencyLooser = std::move(looser);
    return arena;
}

// "+properties.name:value" terms; "*" or nothing asks for nothing.
std::vector<std::pair<std::string, std::string>> RequiredProperties(const std::string& query) {
    std::vector<std::pair<std::string, std::string>> terms;
    std::istringstream words(query);
    std::string word;
    const std::string prefix = "+properties.";
    // Words are split at white space, so a value cannot contain a space, but it may contain a
    // colon because only the first one separates. "+properties.arenaName:2_8_0" has its colon at
    // index 21 and the prefix is 12 long, giving ("arenaName", "2_8_0"). Words of another form are
    // skipped and so restrict nothing.
    while (words >> word) {
        if (word.rfind(prefix, 0) != 0) continue;
        auto colon = word.find(':', prefix.size());
        if (colon == std::string::npos) continue;
        terms.emplace_back(word.substr(prefix.size(), colon - prefix.size()), word.substr(colon + 1));
    }
    return terms;
}

// Checks one direction only: what `asking` demands of `other`. Gather calls it both ways. A ticket
// with no required terms accepts anyone, while a property the other ticket lacks counts as a
// mismatch.
bool Satisfies(const TestMatchmakerTicket& asking, const TestMatchmakerTicket& other) {
    for (const auto& [name, value] : RequiredProperties(asking.request.query)) {
        auto it = other.request.stringProperties.find(name);
        if (it == other.request.stringProperties.end() || it->second != value) return false;
    }
    return true;
}

std::string Seconds(NakamaTimePoint time) {
    using namespace std::chrono;
    // A zero time point means "not set" here and is replaced by the current time, which is what
    // PlayerOf relies on when it passes {}.
    if (time.time_since_epoch().count() == 0) time = system_clock::now();
    return std::to_string(duration_cast<seconds>(time.time_since_epoch()).count());
}

}  // namespace

// The shared state and the work done on it. `mutex` guards games, now, pending, results and
// recorded. It is not recursive, so code called back from a game (wallet, progress, send) runs
// with it already held and must not take it again. `serving` is separate and only orders posted
// work against shutdown.
struct TestServerMatches::Impl : std::enable_shared_from_this<Impl> {
    TestServer& server;
    TestServerRealtime& realtime;
    Options options;
    // Filled by the constructor and only read afterwards, so lookups need no lock and ArenaOf can
    // hand out pointers into it.
    std::map<std::string, ArenaItem> arenas;

    mutable std::mutex mutex;
    std::map<std::string, std::unique_ptr<TestServerMatchGame>> games;
    // Match time in seconds, as last set by Tick; it does not follow the wall clock by itself.
    double now = 0;
    // Filled by the games' send callback while `mutex` is held, and emptied by Flush.
    std::vector<std::pair<std::string, TestMatchMessage>> pending;  // (match id, message)
    // Finished matches' results: (user id, arena) to 1 for a win, 0 otherwise, oldest first.
    std::map<std::pair<std::string, std::string>, std::vector<int32_t>> results;
    std::set<std::string> recorded;  // match ids whose results are in

    int32_t bots = 0;
    // Used by Matchmake to tell how long a ticket has waited, measured in match time. Entries of
    // tickets that are gone are erased at the end of a run.
    std::map<std::string, double> ticketSeen;  // ticket to the time it was first seen
    std::atomic<bool> stopping{false};
    // Held by work posted to the server thread while it runs, and by the owner as it stops: once
    // the owner has set `stopping` under it, no posted tick or matchmaking is still reading the
    // realtime side, which its owner destroys next.
    std::mutex serving;

    // Runs `work` on a still living, not stopping Impl (on the server thread).
    template <typename F>
    static void IfServing(const std::weak_ptr<Impl>& weak, F&& work) {
        auto self = weak.lock();
        if (!self) return;
        std::lock_guard running(self->serving);
        if (!self->stopping) work(*self);
    }
    std::thread ticker;

    // The parameter hides the member of the same name and has already been moved from, so the body
    // has to go through this->options. When two arenas share a name, the later one wins.
    Impl(TestServer& server, TestServerRealtime& realtime, Options options)
        : server(server), realtime(realtime), options(std::move(options)) {
        if (this->options.arenas.empty()) this->options.arenas = DefaultArenas();
        for (const auto& arena : this->options.arenas) arenas[arena.name] = arena;
    }

    // Cannot be part of the constructor: weak_from_this gives an empty pointer until a shared_ptr
    // owns the object. The thread uses `this` directly for the flag and the server, which holds
    // because the owner joins it before letting go of Impl.
    void StartTicking() {
        if (!options.realTime) return;
        std::weak_ptr<Impl> weak = weak_from_this();
        ticker = std::thread([weak, this] {
            const auto origin = std::chrono::steady_clock::now();
            while (!stopping) {
                std::this_thread::sleep_for(std::chrono::milliseconds(100));
                const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - origin).count();
                // The thread never touches a game itself; it only posts. The elapsed time is taken
                // when posting, so a tick that waits in the queue still carries the time at which
                // it was made.
                server.Post([weak, seconds] { IfServing(weak, [seconds](Impl& self) { self.Tick(seconds); }); });
            }
        });
    }

    // --- on the server thread

    // Sends what the matches queued, in order, once the lock is released.
    void Flush() {
        // The queue is swapped out so that pushing happens without the lock. Callers must have
        // released `mutex` before they call this, or the lock below would block on itself.
        std::vector<std::pair<std::string, TestMatchMessage>> out;
        {
            std::lock_guard lock(mutex);
            out.swap(pending);
        }
        for (const auto& [matchId, message] : out) {
            MatchData data;
            data.matchId = matchId;
            // Only a relayed message names a sender; one from the match itself goes out without a
            // presence.
            if (!message.senderUserId.empty()) data.presence = realtime.PresenceOf(message.senderUserId);
            data.opCode = message.opCode;
            data.data = message.body;
            data.reliable = true;
            for (const auto& userId : message.to) realtime.Push(userId, data);
        }
    }

    // The way a member's event reaches its game. An unknown match id does nothing. `f` runs with
    // the lock held, so it must not call WithGame or Flush. Record comes before Flush, so a player
    // who reacts to the end message by asking for the win rate already finds this result there.
    template <typename F>
    void WithGame(const std::string& matchId, F&& f) {
        {
            std::lock_guard lock(mutex);
            auto it = games.find(matchId);
            if (it == games.end()) return;
            f(*it->second);
            Record(matchId, *it->second);
        }
        Flush();
    }

    // Called with the lock held.
    void Record(const std::string& matchId, const TestServerMatchGame& game) {
        // Later events of a finished match, such as members leaving, come through here again with
        // the same ranking. Without the `recorded` check each of them would add the result once
        // more.
        if (game.FinalRanking().empty() || recorded.count(matchId)) return;
        recorded.insert(matchId);
        for (const auto& [rank, seats] : game.FinalRanking()) {
            for (PlayerID seat : seats) {
                // Seats are numbered from 1 and the vector from 0. If seat 2 holds Rank1 and seat
                // 1 does not, the user at index 1 gets a 1 and the user at index 0 gets a 0.
                // Players who share Rank1 each get a 1.
                const auto& userId = game.Seats()[static_cast<size_t>(ToNumber(seat) - 1)].player.userId;
                results[{userId, game.Arena().name}].push_back(rank == PlayerRank::Rank1 ? 1 : 0);
            }
        }
    }

    void Tick(double seconds) {
        {
            std::lock_guard lock(mutex);
            // Time never runs backwards: a SetTime below the current value, or one mixed with the
            // real ticker, still ticks the games but with the highest time seen so far.
            now = std::max(now, seconds);
            for (auto& [id, game] : games) game->Tick(now);
        }
        Flush();
        // Called after the lock is released, because matchmaking takes it again in Create and
        // BotsOf.
        if (options.matchmaker) Matchmake();
    }

    // Both currencies change in one edit or neither does. With 60 coins a change of -50 leaves 10
    // and returns (10, gems); with 40 it would give -10, so the edit returns early, the wallet
    // text stays as it was and the result is none. A wallet that is not a JSON object counts as
    // empty. It takes no lock, since games call it while `mutex` is held.
    std::optional<std::pair<int32_t, int32_t>> ChangeWallet(const std::string& userId, int32_t coins, int32_t gems) {
        std::optional<std::pair<int32_t, int32_t>> result;
        server.World().EditAccount(userId, [&](TestAccount& account) {
            Json wallet = Json::parse(account.wallet, nullptr, false);
            if (!wallet.is_object()) wallet = Json::object();
            const auto newCoins = wallet.value("coins", int64_t{0}) + coins;
            const auto newGems = wallet.value("gems", int64_t{0}) + gems;
            if (newCoins < 0 || newGems < 0) return;
            wallet["coins"] = newCoins;
            wallet["gems"] = newGems;
            account.wallet = wallet.dump();
            result = std::pair<int32_t, int32_t>{static_cast<int32_t>(newCoins), static_cast<int32_t>(newGems)};
        });
        return result;
    }

    // A finished match in the player's profile: its experience, the level that experience
    // reaches in the table, and the match counts.
    void Progress(const std::string& userId, int32_t xp, PlayerRank rank) {
        server.World().EditAccount(userId, [&](TestAccount& account) {
            Json metadata = Json::parse(account.metadata, nullptr, false);
            if (!metadata.is_object()) metadata = Json::object();
            // A counter that is missing or is not an integer starts from 0.
            auto count = [&](const char* key, int64_t by) {
                const auto it = metadata.find(key);
                metadata[key] = (it != metadata.end() && it->is_number_integer() ? it->get<int64_t>() : 0) + by;
            };
            count("xp", xp);
            count("total_played_match", 1);
            // Ranks other than Rank1 and Looser add to the matches played but to neither of these
            // counts.
            if (rank == PlayerRank::Rank1) count("total_win_match", 1);
            if (rank == PlayerRank::Looser) count("total_lost_match", 1);
            if (!options.levels.empty()) {
                const int64_t total = metadata["xp"].get<int64_t>();
                int32_t level = metadata.value("level", 1);
                // The highest level whose threshold is reached wins, whatever the table's order.
                // With thresholds 0, 100 and 250 for levels 1, 2 and 3, going from 90 to 110
                // experience gives level 2. Starting from the stored level means a player's level
                // is never lowered, even if the table asks for more experience.
                for (const auto& [number, needed] : options.levels) {
                    if (total >= needed) level = std::max(level, number);
                }
                metadata["level"] = level;
            }
            account.metadata = metadata.dump();
        });
    }

    // Read once, when the match is created, so later profile edits do not reach the seat. A user
    // without an account still gets a player, with only the id and the current time filled in.
    TestMatchPlayer PlayerOf(const std::string& userId) {
        TestMatchPlayer player;
        player.userId = userId;
        player.user.Id = userId;
        player.user.CreateTime = player.user.UpdateTime = Seconds({});
        if (auto account = server.World().Account(userId)) {
            auto& u = player.user;
            u.Username = account->username;
            u.DisplayName = account->displayName;
            u.AvatarUrl = account->avatarUrl;
            u.LangTag = account->langTag;
            u.Location = account->location;
            u.Timezone = account->timezone;
            u.Metadata = account->metadata;
            u.FacebookId = account->facebookId;
            u.EdgeCount = account->edgeCount;
            u.Online = true;
            u.CreateTime = Seconds(account->createTime);
            u.UpdateTime = Seconds(account->updateTime);
        }
        return player;
    }

    // Any thread: the match handler is registered first, the game then exists before anyone
    // can join.
    // A player the server plays: an account of its own, so the snapshots carry a real user.
    std::string NewBot() {
        TestAccount account;
        account.username = "bot" + std::to_string(++bots);
        account.displayName = "ربات " + PersianDigits(std::to_string(bots));
        account.metadata = R"({"level":1})";
        return server.World().AddAccount(account);
    }

    // The players in seat order, an empty id for a seat a bot takes, then `botCount` bots more.
    std::string Create(const ArenaItem& arena, const std::vector<std::string>& userIds, int32_t botCount = 0) {
        // The seats must be filled exactly; a mismatch gives an empty match id before any handler
        // is registered or bot account is added.
        if (static_cast<int32_t>(userIds.size()) + botCount != arena.playerCount) return {};
        std::weak_ptr<Impl> weak = weak_from_this();
        TestAuthoritativeMatch script;
        script.label = arena.name;
        // The handlers are built before the match has an id, so they share this string, which is
        // filled in once the realtime side has returned one. They hold Impl weakly so that a
        // registered handler does not keep it alive.
        auto id = std::make_shared<std::string>();
        script.onJoin = [weak, id](const UserPresence& joiner, const StringProperties&) -> std::string {
            auto self = weak.lock();
            if (!self) return "match is over";
            // The default answer, kept when the id has no game in the map; otherwise the game's
            // own refusal replaces it, and an empty one lets the player in.
            std::string refusal = "match is over";
            {
                std::lock_guard lock(self->mutex);
                auto it = self->games.find(*id);
                if (it != self->games.end()) refusal = it->second->JoinRefusal(joiner.userId);
            }
            if (refusal.empty()) {
                // The greeting follows the join's reply.
                self->server.Post([weak, id, userId = joiner.userId] {
                    if (auto s = weak.lock()) s->WithGame(*id, [&](TestServerMatchGame& g) { g.Joined(userId, s->now); });
                });
            }
            return refusal;
        };
        script.onData = [weak, id](const MatchData& data) {
            auto self = weak.lock();
            // Data without a presence has no member to attribute it to and is dropped.
            if (!self || !data.presence) return;
            self->WithGame(*id, [&](TestServerMatchGame& g) {
                g.Received(data.presence->userId, data.opCode, data.data, self->now);
            });
        };
        script.onLeave = [weak, id](const UserPresence& leaver) {
            if (auto self = weak.lock()) {
                self->WithGame(*id, [&](TestServerMatchGame& g) { g.Disconnected(leaver.userId, self->now); });
            }
        };
        *id = realtime.CreateAuthoritativeMatch(script);
        std::vector<TestMatchPlayer> players;
        for (const auto& userId : userIds) {
            players.push_back(PlayerOf(userId.empty() ? NewBot() : userId));
            players.back().bot = userId.empty();
        }
        for (int32_t i = 0; i < botCount; ++i) {
            players.push_back(PlayerOf(NewBot()));
            players.back().bot = true;
        }
        // The configured defaults apply to each match; only the arena is replaced.
        TestMatchSettings settings = options.defaults;
        settings.arena = arena;
        std::lock_guard lock(mutex);
        auto matchId = *id;
        auto& game = games[matchId];
        game = std::make_unique<TestServerMatchGame>(
            settings, std::move(players),
            [weak](const std::string& userId, int32_t coins, int32_t gems) {
                // Weak again: Impl owns the game and the game owns these callbacks, so a strong
                // reference would form a cycle and neither would be freed. If Impl is gone, a
                // payment is reported as not possible.
                auto self = weak.lock();
                return self ? self->ChangeWallet(userId, coins, gems) : std::nullopt;
            },
            [weak, matchId](TestMatchMessage message) {
                // Called with the lock held: queued, sent by Flush.
                if (auto self = weak.lock()) self->pending.emplace_back(matchId, std::move(message));
            },
            now);
        game->SetProgress([weak](const std::string& userId, int32_t xp, PlayerRank rank) {
            if (auto self = weak.lock()) self->Progress(userId, xp, rank);
        });
        return matchId;
    }

    // The arena a ticket searches; null for one the server does not run.
    const ArenaItem* ArenaOf(const TestMatchmakerTicket& ticket) const {
        // The result is null both for a ticket without an arenaName property and for an unknown
        // name.
        auto name = ticket.request.stringProperties.find("arenaName");
        auto arena = name == ticket.request.stringProperties.end() ? arenas.end() : arenas.find(name->second);
        return arena == arenas.end() ? nullptr : &arena->second;
    }

    // Ticket `i` with the unused tickets after it that fit it and each other, oldest first,
    // until the arena's seats are taken; `count` is the players the group holds.
    std::vector<size_t> Gather(const std::vector<TestMatchmakerTicket>& tickets, const std::vector<bool>& used, size_t i,
                               size_t seats, size_t& count) const {
        const auto& first = tickets[i];
        std::vector<size_t> group{i};
        count = first.holders.size();
        for (size_t j = i + 1; j < tickets.size() && count < seats; ++j) {
            // A party too large for the free seats is passed over, not a reason to stop. For 2
            // seats and waiting parties of 1, 2 and 1, the first and third are grouped. The choice
            // is greedy and is not revised, so the group may end with fewer players than seats;
            // callers must look at `count`. `used` is left for them to mark.
            if (used[j] || count + tickets[j].holders.size() > seats) continue;
            bool fits = tickets[j].request.maxCount == first.request.maxCount;
            // A candidate is checked against each ticket already in the group, both ways, since
            // fitting the first ticket does not mean fitting the others.
            for (size_t k : group) fits = fits && Satisfies(tickets[k], tickets[j]) && Satisfies(tickets[j], tickets[k]);
            if (!fits) continue;
            group.push_back(j);
            count += tickets[j].holders.size();
        }
        return group;
    }

    // The seats of a match that the server plays itself, as the matched event lists them: a
    // presence with the bot's account and no socket of its own.
    std::vector<UserPresence> BotsOf(const std::string& matchId) {
        // Empty for an unknown match as well as for one without bots. Takes the lock itself, so it
        // must be called after Create has released it.
        std::vector<UserPresence> out;
        std::lock_guard lock(mutex);
        auto it = games.find(matchId);
        if (it == games.end()) return out;
        for (const auto& seat : it->second->Seats()) {
            if (!seat.player.bot) continue;
            UserPresence presence;
            presence.userId = seat.player.userId;
            presence.username = seat.player.user.Username;
            out.push_back(std::move(presence));
        }
        return out;
    }

    // The match of a group, its players seated in ticket order (in the arena for teams a party
    // of two sits on seats one and three, as team-mates) and bots on the seats left; the
    // group's tickets are matched to it.
    bool Seat(const ArenaItem& arena, const std::vector<TestMatchmakerTicket>& tickets, const std::vector<size_t>& group,
              int32_t bots) {
        std::vector<std::string> userIds;
        std::vector<std::string> ticketIds;
        std::vector<std::string> pair;
        std::vector<std::string> rest;
        for (size_t k : group) {
            ticketIds.push_back(tickets[k].ticket);
            // Only the first party of two in a team arena becomes `pair`; a second one goes to
            // `rest` and, with the interleaving below, lands on seats two and four, again as
            // team-mates.
            auto& into = arena.arenaType == ArenaTypeEnum::Team && tickets[k].holders.size() == 2 && pair.empty() ? pair : rest;
            for (const auto& holder : tickets[k].holders) into.push_back(holder.userId);
        }
        if (pair.size() == 2 && rest.size() + static_cast<size_t>(bots) == 2) {
            // The other team: the players who searched alone, then bots (an empty id).
            rest.resize(2);
            // The empty ids added by the resize already stand for the bots. With pair A, B, a lone
            // C and one bot, the seats become A, C, B and "", which is four; still passing 1 here
            // would make Create count five and refuse. This `bots` is the parameter, not the
            // member that numbers bot names.
            bots = 0;
            userIds = {pair[0], rest[0], pair[1], rest[1]};
        } else {
            userIds = pair;
            userIds.insert(userIds.end(), rest.begin(), rest.end());
        }
        std::string matchId = Create(arena, userIds, bots);
        if (matchId.empty()) return false;
        // The tickets are told only now, when the game exists, so a player who joins at once finds
        // it.
        realtime.MatchTickets(ticketIds, matchId, BotsOf(matchId));
        return true;
    }

    // Groups compatible tickets, oldest first: every ticket's query must be met by the others'
    // properties, and the group must hold exactly the arena's seats.
    void Matchmake() {
        auto tickets = realtime.Tickets();
        std::vector<bool> used(tickets.size(), false);
        for (size_t i = 0; i < tickets.size(); ++i) {
            const ArenaItem* arena = used[i] ? nullptr : ArenaOf(tickets[i]);
            if (!arena) continue;
            const auto seats = static_cast<size_t>(tickets[i].request.maxCount);
            size_t count = 0;
            const auto group = Gather(tickets, used, i, seats, count);
            // The size the ticket asks for must equal the arena's, and the group must fill it.
            // Tickets of a group that falls short or cannot be seated stay unused and may be tried
            // again.
            if (count != seats || static_cast<int32_t>(seats) != arena->playerCount) continue;
            if (!Seat(*arena, tickets, group, 0)) continue;
            for (size_t k : group) used[k] = true;
        }
        // A negative value turns bot filling off.
        if (options.botFillSeconds < 0) return;
        // A ticket left waiting long enough is seated with the other tickets that fit it, and
        // bots take the seats nobody came for: players searching one arena at about the same
        // time still play each other.
        double seconds = 0;
        {
            std::lock_guard lock(mutex);
            seconds = now;
        }
        std::set<std::string> open;
        for (const auto& ticket : tickets) open.insert(ticket.ticket);
        for (size_t i = 0; i < tickets.size(); ++i) {
            // The wait starts at the first run that sees the ticket, not when the ticket was made.
            // Seen first at 3 with botFillSeconds 5, it is eligible from time 8. A fresh ticket is
            // skipped, so even a wait of 0 takes a second run.
            auto [seen, fresh] = ticketSeen.try_emplace(tickets[i].ticket, seconds);
            if (fresh || used[i] || seconds - seen->second < options.botFillSeconds) continue;
            const ArenaItem* arena = ArenaOf(tickets[i]);
            // A party that fills the arena alone needs no bots. The check also keeps the bot count
            // below from going negative, since Gather adds no ticket that would exceed the seats.
            if (!arena || static_cast<int32_t>(tickets[i].holders.size()) >= arena->playerCount) continue;
            size_t count = 0;
            const auto group = Gather(tickets, used, i, static_cast<size_t>(arena->playerCount), count);
            // Bots make up the difference: one player gathered for four seats gets three.
            if (!Seat(*arena, tickets, group, arena->playerCount - static_cast<int32_t>(count))) continue;
            for (size_t k : group) used[k] = true;
        }
        // Tickets matched in this run are still in the snapshot, so their entries go at the next
        // run.
        std::erase_if(ticketSeen, [&](const auto& entry) { return !open.count(entry.first); });
    }

    // Reads the game directly, so the caller must hold `mutex`, as Matches and Match do.
    TestMatchView View(const std::string& id, const TestServerMatchGame& game) const {
        return TestMatchView{id, game.CurrentPhase(), game.Seats(), game.Turn(), game.LinesDrawn(),
                             game.CapturedBoxes()};
    }
};

TestServerMatches::TestServerMatches(TestServer& server, TestServerRealtime& realtime, Options options)
    : impl(std::make_shared<Impl>(server, realtime, std::move(options))) {
    impl->StartTicking();
}

// Taking `serving` waits for posted work that is running; work that starts later sees the flag and
// does nothing. The flag must be set before the join, since it is what ends the ticker's loop,
// which notices it after its current sleep of 100 ms. Without real time there is no thread to
// join.
TestServerMatches::~TestServerMatches() {
    {
        std::lock_guard running(impl->serving);
        impl->stopping = true;
    }
    if (impl->ticker.joinable()) impl->ticker.join();
}

// The names are the keys that tickets, match creation and the win rate call use. In the two Normal
// arenas the coins paid equal the fees taken: 2 x 50 = 100, and 4 x 50 = 150 + 50.
std::vector<ArenaItem> TestServerMatches::DefaultArenas() {
    using C = CurrencyType;
    return {
        Arena("2_8_0", 2, ArenaTypeEnum::Normal, 50, {{C::Coin, 100}, {C::XP, 20}}, {}, {{C::XP, 5}}),
        Arena("4_8_0", 4, ArenaTypeEnum::Normal, 50, {{C::Coin, 150}, {C::XP, 30}}, {{C::Coin, 50}}, {{C::XP, 5}}),
        Arena("4_8_2", 4, ArenaTypeEnum::Team, 50, {{C::Coin, 100}, {C::XP, 25}}, {}, {{C::XP, 5}}),
    };
}

std::string TestServerMatches::ArenaListJson() const {
    nlohmann::ordered_json arenas = nlohmann::ordered_json::object();
    // Goes through the options list rather than the `arenas` map, so that the reply keeps the
    // configured order instead of sorting by name.
    for (const auto& arena : impl->options.arenas) arenas[arena.name] = ArenaItemToJson(arena);
    return nlohmann::ordered_json{{"arenas", std::move(arenas)}}.dump();
}

std::vector<std::pair<int32_t, int64_t>> TestServerMatches::LevelTable(const std::string& replyJson) {
    std::vector<std::pair<int32_t, int64_t>> table;
    const Json reply = Json::parse(replyJson, nullptr, false);
    // The key is checked first because reading a missing key of a const JSON object is undefined
    // behaviour.
    const Json* levels = reply.is_object() && reply.contains("levels") ? &reply["levels"] : nullptr;
    if (!levels || !levels->is_array()) return table;
    for (const auto& entry : *levels) {
        if (!entry.is_object() || !entry.contains("level") || !entry.contains("xp")) continue;
        // An incomplete or mistyped entry is dropped and the rest are kept. Levels 2 (xp 100), 1
        // (xp 0) and "x" (xp 5) give (1, 0), (2, 100).
        if (!entry["level"].is_number_integer() || !entry["xp"].is_number_integer()) continue;
        table.emplace_back(entry["level"].get<int32_t>(), entry["xp"].get<int64_t>());
    }
    std::sort(table.begin(), table.end());
    return table;
}

void TestServerMatches::InstallRpcs() {
    std::weak_ptr<Impl> weak = impl;
    // The arena list is built once here and copied into its handler, which therefore does not need
    // Impl to be alive.
    const std::string arenas = ArenaListJson();
    impl->server.OnRpc("arena_data_config_get", [arenas](const TestRpcCall&) { return TestRpcReply::Ok(arenas); });
    impl->server.OnRpc("mmr_config_get", [weak](const TestRpcCall&) {
        auto self = weak.lock();
        return self ? TestRpcReply::Ok(self->options.mmrConfigJson) : TestRpcReply::Fail("gone");
    });
    impl->server.OnRpc("mmr_get_win_rate", [weak](const TestRpcCall& call) {
        auto self = weak.lock();
        if (!self) return TestRpcReply::Fail("gone");
        auto payload = Json::parse(call.payload, nullptr, false);
        if (!payload.is_object() || !payload.contains("arena_type") || !payload["arena_type"].is_string()) {
            return TestRpcReply::Fail("arena_type is required", 3);
        }
        std::lock_guard lock(self->mutex);
        // The arena_type in the payload is matched against the arena's name, the key Record stores
        // under. A win, a loss and a win reply as [1,0,1]; a player with no results gets [] and
        // not an error.
        auto it = self->results.find({call.userId, payload["arena_type"].get<std::string>()});
        return TestRpcReply::Ok(Json(it == self->results.end() ? std::vector<int32_t>{} : it->second).dump());
    });
}

// Only posts the tick, so it may return before the games have seen the new time.
void TestServerMatches::SetTime(double seconds) {
    std::weak_ptr<Impl> weak = impl;
    impl->server.Post([weak, seconds] { Impl::IfServing(weak, [seconds](Impl& self) { self.Tick(seconds); }); });
}

// Runs on the caller's thread. An unknown arena or a number of ids other than its seats gives an
// empty id; an empty user id makes that seat a bot.
std::string TestServerMatches::CreateMatch(const std::string& arenaName, const std::vector<std::string>& userIds) {
    auto arena = impl->arenas.find(arenaName);
    if (arena == impl->arenas.end()) return {};
    return impl->Create(arena->second, userIds);
}

std::string TestServerMatches::CreateMatchWithBots(const std::string& arenaName,
                                                   const std::vector<std::string>& userIds, int32_t bots) {
    auto arena = impl->arenas.find(arenaName);
    // A negative count is refused here because Create checks only the sum: three ids with -1 bots
    // would pass for a two-seat arena.
    if (arena == impl->arenas.end() || bots < 0) return {};
    return impl->Create(arena->second, userIds, bots);
}

// Works without options.matchmaker and does not advance the time, so waits for bots are still
// measured by the last tick.
void TestServerMatches::RunMatchmaker() {
    std::weak_ptr<Impl> weak = impl;
    impl->server.Post([weak] { Impl::IfServing(weak, [](Impl& self) { self.Matchmake(); }); });
}

// The views are built under one lock, so they show the games at the same moment, ordered by match
// id.
std::vector<TestMatchView> TestServerMatches::Matches() const {
    std::lock_guard lock(impl->mutex);
    std::vector<TestMatchView> out;
    for (const auto& [id, game] : impl->games) out.push_back(impl->View(id, *game));
    return out;
}

std::optional<TestMatchView> TestServerMatches::Match(const std::string& matchId) const {
    std::lock_guard lock(impl->mutex);
    auto it = impl->games.find(matchId);
    if (it == impl->games.end()) return std::nullopt;
    return impl->View(matchId, *it->second);
}
