// The pemtar binary as a user and the system run it: signals, a second start on one data folder,
// links handed over, kills at any moment of a start. Each test starts real processes, so it
// waits in real time, always bounded.
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

// POSIX leaves this declaration to the program; the spawned games inherit a copy of the list.
extern char** environ;

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

// A file that is not there yet reads as empty text, so callers can poll a log before its process
// has written it.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// One pemtar process, its output in files of the test's folder.
class Pemtar {
public:
    // Starts the process at once, with the test's own environment plus the given entries. A failed
    // spawn is recorded as a test failure, since a constructor has no result to return.
    Pemtar(const fs::path& log, std::vector<std::string> args, std::vector<std::string> environment = {})
        : log(log) {
        std::vector<std::string> argv{PEMTAR_BINARY};
        argv.insert(argv.end(), args.begin(), args.end());
        // The raw pointers lead into the strings of argv, so argv must not grow or change after
        // this point; the same holds for env below. Both lists end in a null pointer, as
        // posix_spawn expects.
        std::vector<char*> argvRaw;
        for (auto& a : argv) argvRaw.push_back(a.data());
        argvRaw.push_back(nullptr);
        std::vector<std::string> env;
        for (char** e = environ; *e; ++e) env.emplace_back(*e);
        env.insert(env.end(), environment.begin(), environment.end());
        std::vector<char*> envRaw;
        for (auto& e : env) envRaw.push_back(e.data());
        envRaw.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        // Standard output goes to the log, emptied first, so a name used again starts afresh.
        // Standard error then joins it, which has to come second because it copies descriptor 1 as
        // the open left it.
        posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        posix_spawn_file_actions_adddup2(&actions, 1, 2);
        EXPECT_EQ(posix_spawn(&pid, PEMTAR_BINARY, &actions, nullptr, argvRaw.data(), envRaw.data()), 0);
        posix_spawn_file_actions_destroy(&actions);
    }
    ~Pemtar() {
        // A set status means the process was reaped and its number may already belong to another
        // one, so no signal is sent then. Otherwise the game is killed and reaped, even when a
        // failed assertion leaves the test early.
        if (pid > 0 && !status) {
            ::kill(pid, SIGKILL);
            (void)Wait();
        }
    }
    // The exit status; -1 when it did not end in time, 128 + N when signal N ended it.
    int Wait(std::chrono::milliseconds limit = 20s) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!status) {
            int raw = 0;
            // WNOHANG returns at once while the process runs, which lets the loop keep its time
            // limit.
            pid_t done = ::waitpid(pid, &raw, WNOHANG);
            if (done == pid) {
                // A game ended by SIGKILL, signal 9, gives 137. The result is kept, so later calls
                // return it without asking the system about a process that is gone.
                status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
                break;
            }
            // A timeout leaves status empty: the caller may wait again, and the destructor still
            // kills the process.
            if (std::chrono::steady_clock::now() > deadline) return -1;
            std::this_thread::sleep_for(5ms);
        }
        return *status;
    }
    void Signal(int number) const { ::kill(pid, number); }
    [[nodiscard]] pid_t Pid() const { return pid; }
    std::string Output() const { return ReadAll(log); }

private:
    fs::path log;
    pid_t pid = -1;
    std::optional<int> status;
};

// Polls every 5 ms. The condition is tested before the clock, so one that already holds succeeds
// whatever the limit.
bool WaitFor(const std::function<bool()>& done, std::chrono::milliseconds limit = 20s) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(5ms);
    }
    return true;
}

// Gives every test its own folder for logs and game data. Processes held in a test's local
// variables are killed before the fixture's destructor removes that folder.
class PemtarProcessTest : public ::testing::Test {
protected:
    PemtarProcessTest() {
        // Process number and test name keep tests that run side by side apart; the removal clears
        // what an earlier run with the same number may have left.
        root = fs::temp_directory_path() / ("pemtar-process-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
        data = root / "data";
    }
    ~PemtarProcessTest() override { fs::remove_all(root); }
    fs::path Log(const std::string& name) const { return root / (name + ".log"); }
    // A game that keeps running until it is told to stop, listening for links once it is up.
    std::unique_ptr<Pemtar> StartGame(const fs::path& folder) {
        auto game = std::make_unique<Pemtar>(Log("game"), std::vector<std::string>{"--headless", "--data-dir", folder});
        // This log line is the sign that the game is up. If it does not come in time the failure
        // is noted with the log so far, and the game is returned all the same.
        EXPECT_TRUE(WaitFor([&] { return ReadAll(Log("game")).find("FirebaseManager IsInitialized") != std::string::npos; }))
            << ReadAll(Log("game"));
        return game;
    }

    fs::path root;
    fs::path data;
};

TEST_F(PemtarProcessTest, AHeadlessGameEndsCleanlyOnSigtermAndSigint) {
    for (int signal : {SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(signal));
        // The second signal meets a fresh folder, not what the first game saved.
        fs::remove_all(data);
        auto game = StartGame(data);
        // The socket must be seen here, or its absence after the exit would prove nothing.
        ASSERT_TRUE(fs::exists(data / "links.sock"));
        game->Signal(signal);
        // Status 0 through the loop's own end: the exit save runs after it, the socket goes.
        EXPECT_EQ(game->Wait(), 0) << game->Output();
        EXPECT_FALSE(fs::exists(data / "links.sock"));
        EXPECT_NE(game->Output().find("received; ending the game"), std::string::npos);
    }
}

// Signalled as soon as it takes SIGTERM, long before its first frame: the start is cut short
// with status 0, as a quit during play is.
TEST_F(PemtarProcessTest, SigtermWhileTheGameSetsUpEndsItWithStatusZero) {
    Pemtar game(Log("early"), {"--headless", "--data-dir", data});
    // SigCgt in /proc is a hexadecimal mask of the signals a process catches, with signal N at bit
    // N-1. SIGTERM is 15, so bit 14 is tested, mask 4000. Signalled before its handler is in
    // place, the game would die of the signal and Wait would give 143.
    const auto takesSigterm = [&] {
        std::ifstream status("/proc/" + std::to_string(game.Pid()) + "/status");
        for (std::string line; std::getline(status, line);) {
            if (line.rfind("SigCgt:", 0) == 0) return (std::stoull(line.substr(7), nullptr, 16) >> (SIGTERM - 1) & 1) != 0;
        }
        return false;
    };
    ASSERT_TRUE(WaitFor(takesSigterm, 20s));
    game.Signal(SIGTERM);
    EXPECT_EQ(game.Wait(), 0) << game.Output();
    EXPECT_NE(game.Output().find("SIGTERM received; ending the game"), std::string::npos) << game.Output();
}

TEST_F(PemtarProcessTest, ASecondStartOnOneFolderHandsItsLinksOverOrEnds) {
    struct Case {
        const char* name;
        fs::path folder;
    };
    // A Linux socket address holds 108 bytes of path, so a folder of 150 or more cannot have its
    // socket inside. The handover has to work there too.
    fs::path deep = root / "deep";
    while (deep.string().size() < 150) deep /= "a-long-folder-name";
    for (const auto& c : {Case{"socket in the folder", data}, Case{"folder too deep for a socket path", deep}}) {
        SCOPED_TRACE(c.name);
        auto game = StartGame(c.folder);

        // With no link to pass on, a second start has nothing to do and ends with 1; the one below
        // delivers its link and ends with 0.
        Pemtar alone(Log("alone"), {"--headless", "--data-dir", c.folder});
        EXPECT_EQ(alone.Wait(), 1);
        EXPECT_NE(alone.Output().find("a game already runs on the data folder"), std::string::npos) << alone.Output();

        // The link carries a terminal escape sequence and a payment value, to show how the running
        // game logs both.
        Pemtar handing(Log("handing"), {"--headless", "--data-dir", c.folder,
                                        "tarnopemtar://game\x1b[2J?Tarnowix_DLT_300&ref=PAYMENT-SECRET"});
        EXPECT_EQ(handing.Wait(), 0);
        EXPECT_NE(handing.Output().find("the running game took the link"), std::string::npos) << handing.Output();
        // The second process may be gone before the game has written its line, so the log is
        // polled.
        ASSERT_TRUE(WaitFor([&] { return game->Output().find("Deep link received") != std::string::npos; }));
        // Logged escaped, without the payment's return values.
        EXPECT_NE(game->Output().find("Deep link received: tarnopemtar://game\\x1b[2J?("), std::string::npos)
            << game->Output();
        EXPECT_EQ(game->Output().find("PAYMENT-SECRET"), std::string::npos);

        // The line break makes the running game refuse the link, and the sender reports that with
        // the break written as \n.
        Pemtar refused(Log("refused"), {"--headless", "--data-dir", c.folder, "tarnopemtar://game?one\ntwo"});
        EXPECT_EQ(refused.Wait(), 1);
        EXPECT_NE(refused.Output().find("the running game refused the link tarnopemtar://game?one\\ntwo: it holds a line break"),
                  std::string::npos)
            << refused.Output();
        EXPECT_EQ(refused.Output().find("took the link"), std::string::npos);

        game->Signal(SIGTERM);
        EXPECT_EQ(game->Wait(), 0);
    }
}

TEST_F(PemtarProcessTest, KillsDuringStartUpLeaveOneReminderOfEachKind) {
    // Random moments of the start, the moments the reminders are written among them.
    std::mt19937 random(2718);
    // Every round uses the same folder, so each start meets whatever the killed one before it
    // left. The seed fixes the delays, 0 to 399 ms, at most 16 seconds of sleep over the 40
    // rounds; where in the start a kill lands still depends on the machine.
    for (int i = 0; i < 40; ++i) {
        Pemtar start(Log("killed"), {"--headless", "--frames", "30", "--data-dir", data});
        std::this_thread::sleep_for(std::chrono::milliseconds(random() % 400));
        start.Signal(SIGKILL);
        (void)start.Wait();
    }
    // This run is left to finish, so its result shows whether a normal start recovers from the
    // leftovers.
    Pemtar last(Log("last"), {"--headless", "--frames", "30", "--data-dir", data});
    ASSERT_EQ(last.Wait(), 0) << last.Output();

    const auto document = nlohmann::json::parse(ReadAll(data / "notifications.json"));
    // Reminders are counted by title. Two titles with one entry apiece means that repeated starts
    // replaced reminders and did not pile them up.
    std::map<std::string, int> perKind;
    for (const auto& item : document.at("pending")) ++perKind[item.at("title").get<std::string>()];
    EXPECT_EQ(perKind.size(), 2u);
    for (const auto& [title, count] : perKind) EXPECT_EQ(count, 1) << title;
    for (const auto& entry : fs::directory_iterator(data)) {
        // A kill in the middle of a write can leave a temporary file; none may remain after a
        // complete run.
        EXPECT_EQ(entry.path().filename().string().find(".tmp-"), std::string::npos) << entry.path();
    }
}

TEST_F(PemtarProcessTest, ABrokenInstallationEndsTheStartWithAMessage) {
    // The environment entry points the game at an assets folder that was not created.
    Pemtar start(Log("broken"), {"--headless", "--frames", "5", "--data-dir", data},
                 {"PEMTAR_ASSETS_DIR=" + (root / "no-assets").string()});
    EXPECT_EQ(start.Wait(), 1);
    EXPECT_NE(start.Output().find("the game's assets are missing"), std::string::npos) << start.Output();
}

// A folder whose lock cannot be taken is not shared with whatever game may run there: the start
// ends with why. The first start's own links meet the rules of links handed over.
TEST_F(PemtarProcessTest, AFolderWhoseLockCannotBeOpenedRefusesTheStart) {
    fs::create_directories(data);
    // The link's target does not exist. An open that followed the link and created the file would
    // make "elsewhere" appear, which is what the check below looks for.
    fs::create_symlink(root / "elsewhere", data / "links.lock");
    Pemtar refused(Log("symlink"), {"--headless", "--frames", "5", "--data-dir", data});
    EXPECT_EQ(refused.Wait(), 1);
    EXPECT_NE(refused.Output().find("pemtar: cannot claim the data folder " + data.string() + ": cannot open"),
              std::string::npos)
        << refused.Output();
    EXPECT_FALSE(fs::exists(root / "elsewhere")) << "the link was not followed";

    fs::remove(data / "links.lock");
    // Three links in one start: one with a line break, one good, and one of 8196 bytes, four over
    // the limit. Bad links are refused one by one and the game still runs to status 0.
    Pemtar started(Log("links"), {"--headless", "--frames", "5", "--data-dir", data, "tarnopemtar://game?one\ntwo",
                                  "tarnopemtar://game", std::string("x://") + std::string(8192, 'y')});
    EXPECT_EQ(started.Wait(), 0) << started.Output();
    // The part after the question mark is replaced by its length: "one", the line break and "two"
    // make 7 bytes.
    EXPECT_NE(started.Output().find("pemtar: refused the link tarnopemtar://game?(7 bytes left out): it holds a line break"),
              std::string::npos)
        << started.Output();
    EXPECT_NE(started.Output().find("is longer than 8192 bytes"), std::string::npos) << started.Output();
}

TEST_F(PemtarProcessTest, ADataFolderIsKeptToItsOwner) {
    fs::create_directories(data);
    // Mode 0744: others may read the folder but not write to it. Such a folder is narrowed to its
    // owner and used.
    fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
    Pemtar narrowed(Log("narrowed"), {"--headless", "--frames", "5", "--data-dir", data});
    EXPECT_EQ(narrowed.Wait(), 0) << narrowed.Output();
    EXPECT_EQ(fs::status(data).permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    for (const auto& entry : fs::recursive_directory_iterator(data)) {
        // The permission rule is checked on files and folders; sockets are left out.
        if (entry.is_socket()) continue;
        EXPECT_EQ(entry.status().permissions() & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
            << entry.path();
    }

    const fs::path shared = root / "shared";
    fs::create_directories(shared);
    // Mode 1777, the way a system's temporary folder is set up. A folder everyone can write to is
    // refused, not narrowed.
    fs::permissions(shared, fs::perms::all | fs::perms::sticky_bit);
    Pemtar refused(Log("shared"), {"--headless", "--frames", "5", "--data-dir", shared});
    EXPECT_EQ(refused.Wait(), 1);
    EXPECT_NE(refused.Output().find("is shared with every user"), std::string::npos) << refused.Output();
}

}  // namespace
