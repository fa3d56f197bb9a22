#include "CrashChain.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <tuple>

#include "ScriptedHttpServer.h"
#include "ServerProcess.h"

namespace quarzo::reliability {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

constexpr std::int64_t kStartingCoins = 100;
constexpr int kCoinType = 2;
constexpr int kGemType = 1;
constexpr std::size_t kDetailLines = 20;
// A start that neither ends nor is killed within this time is hung (a whole game takes a
// fraction of it on two cores).
constexpr auto kStartDeadline = std::chrono::seconds(120);

// ---- Reading a SQLite file read-only -----------------------------------------------------

class ReadOnlyDb {
  public:
    // writable: only for a scratch copy, so that SQLite may roll back its hot journal.
    explicit ReadOnlyDb(const std::string& path, bool writable = false, int busyMs = 5000) {
        const int flags = writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY;
        if (sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) != SQLITE_OK) {
            error_ = db_ ? sqlite3_errmsg(db_) : "out of memory";
            return;
        }
        sqlite3_busy_timeout(db_, busyMs);
    }
    ~ReadOnlyDb() { sqlite3_close(db_); }
    ReadOnlyDb(const ReadOnlyDb&) = delete;
    ReadOnlyDb& operator=(const ReadOnlyDb&) = delete;

    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // Every row of `sql` as texts; sets error() when the statement fails.
    std::vector<std::vector<std::string>> rows(const std::string& sql) {
        std::vector<std::vector<std::string>> out;
        if (!ok())
            return out;
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
            error_ = sqlite3_errmsg(db_);
            return out;
        }
        int code = SQLITE_ROW;
        while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(statement); ++c) {
                const unsigned char* text = sqlite3_column_text(statement, c);
                row.emplace_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            out.push_back(std::move(row));
        }
        if (code != SQLITE_DONE)
            error_ = sqlite3_errmsg(db_);
        sqlite3_finalize(statement);
        return out;
    }
    bool hasTable(const std::string& table) {
        return !rows("SELECT 1 FROM sqlite_master WHERE type='table' AND name='" + table + "'")
                    .empty();
    }

  private:
    sqlite3* db_ = nullptr;
    std::string error_;
};

std::int64_t number(const std::string& text) {
    return text.empty() ? 0 : std::stoll(text);
}

// ---- The game's store as a reader sees it ----------------------------------------------------

struct LedgerRow {
    std::int64_t id = 0, serverId = 0, uid = 0, device = 0, event = 0, type = 0, delta = 0,
                 result = 0;
    std::string checksum, time;
    auto fixed() const { return std::tie(id, event, type, delta, result, checksum, time); }
};

struct SessionRow {
    std::int64_t id = 0, serverId = 0, level = 0, pass = 0, score = 0, shoot = 0, goal = 0,
                 reviveNum = 0, upload = 0;
    std::string startLocal, endLocal, start, end;
    // What an uploaded game is known by on the server as well.
    auto content() const { return std::tie(level, pass, score, shoot, goal, reviveNum); }
    // The server tells two uploads of one game by these: a retry answers the same id.
    auto serverKey() const { return std::tie(level, startLocal, endLocal, start, end); }
    auto fixed() const {
        return std::tuple_cat(std::tie(id, startLocal, endLocal, start, end), content());
    }
};

struct StoreView {
    bool exists = false;
    std::string error;
    std::string integrity;
    std::optional<std::int64_t> coin, gem;
    std::int64_t uid = 0;
    std::int64_t sessionsEverInserted = 0;
    std::map<std::int64_t, LedgerRow> ledger;
    std::map<std::int64_t, SessionRow> sessions;
};

// busyMs: how long to wait for a lock; short while the game is frozen, since a lock it holds
// then is never let go.
StoreView readStore(const fs::path& path, bool checkIntegrity, bool writable = false,
                    int busyMs = 5000) {
    StoreView view;
    if (!fs::exists(path))
        return view;
    view.exists = true;
    ReadOnlyDb db(path.string(), writable, busyMs);
    if (checkIntegrity) {
        const auto check = db.rows("PRAGMA integrity_check");
        for (const auto& row : check)
            view.integrity += (view.integrity.empty() ? "" : "; ") + row.at(0);
    }
    if (db.hasTable("t_player")) {
        for (const auto& row : db.rows("SELECT name, val FROM t_player")) {
            if (row[0] == "coin")
                view.coin = number(row[1]);
            else if (row[0] == "gem")
                view.gem = number(row[1]);
            else if (row[0] == "uid")
                view.uid = number(row[1]);
        }
    }
    if (db.hasTable("t_booking")) {
        for (const auto& r : db.rows("SELECT id, server_id, uid, device, event, type, delta, "
                                     "result, checksum, time FROM t_booking")) {
            LedgerRow row{number(r[0]), number(r[1]), number(r[2]), number(r[3]), number(r[4]),
                          number(r[5]), number(r[6]), number(r[7]), r[8],         r[9]};
            view.ledger[row.id] = row;
        }
    }
    if (db.hasTable("t_level_try")) {
        for (const auto& r :
             db.rows("SELECT id, server_id, level, pass, score, shoot, goal, revive_num, upload, "
                     "start_time_local, end_time_local, start_time, end_time FROM t_level_try")) {
            SessionRow row{number(r[0]), number(r[1]), number(r[2]), number(r[3]), number(r[4]),
                           number(r[5]), number(r[6]), number(r[7]), number(r[8]), r[9],
                           r[10],        r[11],        r[12]};
            view.sessions[row.id] = row;
        }
        const auto seq = db.rows("SELECT seq FROM sqlite_sequence WHERE name='t_level_try'");
        view.sessionsEverInserted = seq.empty() ? 0 : number(seq[0][0]);
    }
    view.error = db.error();
    return view;
}

// ---- Child processes ----------------------------------------------------------------------

pid_t spawn(const std::vector<std::string>& arguments, const fs::path& out, const fs::path& err) {
    const pid_t pid = fork();
    if (pid == 0) {
        const int o = ::open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        dup2(o, STDOUT_FILENO);
        dup2(e, STDERR_FILENO);
        const int null = ::open("/dev/null", O_RDONLY);
        dup2(null, STDIN_FILENO);
        std::vector<char*> argv;
        for (const auto& a : arguments)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    return pid;
}

// Counts the writes that land in the named files of one directory (inotify IN_MODIFY).
class WriteCounter {
  public:
    WriteCounter(const fs::path& dir, std::set<std::string> names) : names_(std::move(names)) {
        fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        if (fd_ >= 0)
            inotify_add_watch(fd_, dir.c_str(), IN_MODIFY);
    }
    ~WriteCounter() {
        if (fd_ >= 0)
            ::close(fd_);
    }
    WriteCounter(const WriteCounter&) = delete;
    WriteCounter& operator=(const WriteCounter&) = delete;
    int fd() const { return fd_; }
    int count() const { return count_; }
    void drain() {
        alignas(inotify_event) char buffer[4096];
        for (;;) {
            const ssize_t n = ::read(fd_, buffer, sizeof buffer);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->len > 0 && names_.count(event->name) > 0)
                    ++count_;
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
    }

  private:
    int fd_ = -1;
    int count_ = 0;
    std::set<std::string> names_;
};

std::string fileText(const fs::path& path) {
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string lastLines(const fs::path& path, std::size_t chars) {
    const std::string text = fileText(path);
    return text.size() > chars ? text.substr(text.size() - chars) : text;
}

// ---- One chain ----------------------------------------------------------------------------

// When a start is killed. Mostly on the Nth write that reaches the database files (the file,
// its WAL, its journal; inotify), N uniform over about as many writes as a whole start makes:
// some 80 on a fresh store (creating the tables and the player's rows) and 20 to 30 later
// (the session row, the wallet change with its ledger row, the result, each confirmed upload).
// Every write belongs to a commit, so every such kill lands in or right after one, wherever it
// is in the start; a kill on the first write of a commit stops it before its sync. A quarter
// of the kills come after a seeded wall-time delay instead, which also lands between writes:
// mid-frame, mid-request, mid-start-up.
struct KillMoment {
    bool onWrite = true;
    int writes = 0;
    std::chrono::milliseconds delay{0};
    int serverWrites = 0;  // > 0: the server is killed on its Nth write of this start
};

class Chain {
  public:
    Chain(const ChainPlan& plan, const ChainBinaries& binaries, const fs::path& dir)
        : plan_(plan), binaries_(binaries), dir_(dir), random_(plan.seed) {}

    ChainTally run();

  private:
    KillMoment drawMoment(bool final);
    StoreView inspect();
    // Runs one start; returns its exit status (-1 when killed by us).
    int runStart(int index, const KillMoment& moment);
    void checkAfterStart(const StoreView& after, const std::string& when);
    void checkConsistent(const StoreView& view, const std::string& when);
    void remember(const StoreView& view);
    void checkServer(const StoreView& finalView);
    void violation(const std::string& kind, const std::string& detail) {
        tally_.violation(kind, "[" + describe(plan_) + "] " + detail);
    }
    fs::path dbPath() const { return dir_ / "data" / "quarzo"; }

    ChainPlan plan_;
    ChainBinaries binaries_;
    fs::path dir_;
    std::mt19937 random_;
    ChainTally tally_;
    std::unique_ptr<e2e::ServerProcess> server_;
    // Every row a reader has seen, as last seen; uploaded game rows the client has since
    // deleted stay here, since the server must hold them.
    std::map<std::int64_t, LedgerRow> ledgerSeen_;
    std::map<std::int64_t, SessionRow> sessionsSeen_;
    std::optional<nlohmann::json> finalResult_;
    std::time_t lastStartEnded_ = 0;
};

// The store as the next start finds it, read-only. A kill in the first start can leave the
// rollback journal of the file's creation (before it turns to WAL), which a read-only
// connection may not roll back; then a scratch copy of the files is opened read-write, which
// recovers as the next start will, and the game's own files stay untouched.
StoreView Chain::inspect() {
    StoreView view = readStore(dbPath(), true);
    if (view.error.find("readonly") == std::string::npos)
        return view;
    const fs::path copy = dir_ / "copy";
    fs::remove_all(copy);
    fs::create_directories(copy);
    for (const char* name : {"quarzo", "quarzo-journal", "quarzo-wal"})
        if (fs::exists(dbPath().parent_path() / name))
            fs::copy_file(dbPath().parent_path() / name, copy / name);
    ++tally_.recoveredOnCopy;
    return readStore(copy / "quarzo", true, true);
}

KillMoment Chain::drawMoment(bool final) {
    KillMoment moment;
    // With the server killed, half the starts leave the game alone, so that the server dies
    // while the game uploads and the game has to go on against the restarted one.
    const bool spareClient =
        plan_.killServer && std::uniform_int_distribution<int>(0, 1)(random_) == 0;
    if (!final && !spareClient) {
        moment.onWrite = std::uniform_int_distribution<int>(0, 3)(random_) != 0;
        moment.writes =
            std::uniform_int_distribution<int>(1, fs::exists(dbPath()) ? 30 : 90)(random_);
        // A time-limit game lasts about a second of wall time, an endless one about three.
        moment.delay = std::chrono::milliseconds(
            std::uniform_int_distribution<int>(0, plan_.timeMode ? 1000 : 2500)(random_));
    }
    if (plan_.killServer)
        moment.serverWrites = std::uniform_int_distribution<int>(1, 16)(random_);
    return moment;
}

int Chain::runStart(int index, const KillMoment& moment) {
    // A start begins in a later wall-clock second than the previous one ended. A headless game
    // lasts about three seconds of wall time, so two starts could otherwise play two games in one
    // second, and the server tells games apart by their start and end times to the second: it
    // would take the second game for a retry of the first. No player starts two games a second.
    for (int waited = 0; std::time(nullptr) <= lastStartEnded_ && waited < 120; ++waited)
        ::usleep(10 * 1000);
    struct Ended {
        std::time_t& at;
        ~Ended() { at = std::time(nullptr); }
    } ended{lastStartEnded_};
    const fs::path data = dir_ / "data";
    std::vector<std::string> arguments = {
        binaries_.game, "--headless",
        "--data-dir",   data.string(),
        "--autoplay",   plan_.timeMode ? "time" : "endless",
        "--seed",       std::to_string(plan_.seed % 100000 * 10 + index),
        "--revives",    std::to_string(plan_.revives)};
    if (plan_.doubleReward)
        arguments.push_back("--double");
    if (server_) {
        arguments.push_back("--server");
        arguments.push_back(server_->baseUrl());
    }
    WriteCounter clientWrites(data, {"quarzo", "quarzo-wal", "quarzo-journal"});
    std::optional<WriteCounter> serverWrites;
    if (moment.serverWrites > 0)
        serverWrites.emplace(dir_, std::set<std::string>{"server.db", "server.db-wal"});
    const bool killClient = moment.writes > 0;

    ++tally_.starts;
    const pid_t pid =
        spawn(arguments, dir_ / ("out-" + std::to_string(index) + ".json"), dir_ / "game.log");
    const auto started = Clock::now();
    bool serverKilled = false;
    for (;;) {
        std::vector<pollfd> fds = {{clientWrites.fd(), POLLIN, 0}};
        if (serverWrites)
            fds.push_back({serverWrites->fd(), POLLIN, 0});
        poll(fds.data(), fds.size(), 2);
        clientWrites.drain();
        if (serverWrites)
            serverWrites->drain();

        int status = 0;
        if (waitpid(pid, &status, WNOHANG) == pid)
            return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);

        if (serverWrites && !serverKilled && serverWrites->count() >= moment.serverWrites) {
            server_->kill();
            ++tally_.serverKills;
            serverKilled = true;
            if (!server_->start())
                violation("server_restart_failed",
                          "the server did not come back: " + lastLines(dir_ / "server.log", 600));
        }
        const auto elapsed = Clock::now() - started;
        const bool due = killClient && (moment.onWrite ? clientWrites.count() >= moment.writes
                                                       : elapsed >= moment.delay);
        if (due) {
            // Frozen, the game cannot commit further; what a reader sees now is all that it
            // committed, and none of it may be missing once the game is dead.
            kill(pid, SIGSTOP);
            waitpid(pid, &status, WUNTRACED);
            if (WIFEXITED(status) || WIFSIGNALED(status))
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            const StoreView frozen = readStore(dbPath(), false, false, 50);
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            ++tally_.clientKills;
            ++(moment.onWrite ? tally_.killsOnWrite : tally_.killsOnDelay);
            const std::string when =
                "start " + std::to_string(index) + " killed " +
                (moment.onWrite ? "on write " + std::to_string(moment.writes)
                                : "after " + std::to_string(moment.delay.count()) + " ms");
            if (frozen.error.find("locked") != std::string::npos) {
                // Frozen while it held the database's lock outside WAL (creating the file,
                // turning to WAL): no reader gets in, so there is nothing to compare later.
                ++tally_.frozenLocked;
                return -1;
            }
            if (!frozen.error.empty())
                violation("store_unreadable", when + ": " + frozen.error);
            checkConsistent(frozen, when + " (frozen)");
            checkAfterStart(frozen, when + " (frozen)");
            remember(frozen);
            const StoreView after = inspect();
            if (after.ledger.size() != frozen.ledger.size() ||
                after.sessions.size() != frozen.sessions.size() || after.coin != frozen.coin)
                ++tally_.commitsInFlight;
            return -1;
        }
        if (elapsed > kStartDeadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            violation("start_hung", "start " + std::to_string(index) +
                                        " did not end: " + lastLines(dir_ / "game.log", 600));
            return -2;
        }
    }
}

// The wallet equals the start plus every ledger delta of its currency.
void Chain::checkConsistent(const StoreView& view, const std::string& when) {
    if (!view.exists)
        return;
    std::int64_t coinDeltas = 0;
    std::int64_t gemDeltas = 0;
    for (const auto& [id, row] : view.ledger) {
        coinDeltas += row.type == kCoinType ? row.delta : 0;
        gemDeltas += row.type == kGemType ? row.delta : 0;
    }
    if (view.coin && *view.coin != kStartingCoins + coinDeltas)
        violation("balance", when + ": coin " + std::to_string(*view.coin) + ", ledger says " +
                                 std::to_string(kStartingCoins + coinDeltas));
    if (view.gem && *view.gem != gemDeltas)
        violation("balance", when + ": gem " + std::to_string(*view.gem) + ", ledger says " +
                                 std::to_string(gemDeltas));
    if (!view.coin && !view.ledger.empty())
        violation("balance", when + ": ledger rows without a wallet row");
}

// Nothing a reader saw before is gone or changed, beyond what the row's life allows: a ledger
// row gains a server id once; a game row is completed while open, gains a server id once, and
// is deleted only once uploaded.
void Chain::checkAfterStart(const StoreView& after, const std::string& when) {
    for (const auto& [id, seen] : ledgerSeen_) {
        const auto it = after.ledger.find(id);
        if (it == after.ledger.end()) {
            violation("ledger_row_lost", when + ": ledger row " + std::to_string(id));
            continue;
        }
        if (it->second.fixed() != seen.fixed() ||
            (seen.serverId > 0 && it->second.serverId != seen.serverId))
            violation("ledger_row_changed", when + ": ledger row " + std::to_string(id));
    }
    for (const auto& [id, seen] : sessionsSeen_) {
        const auto it = after.sessions.find(id);
        if (it == after.sessions.end()) {
            // With a server an uploaded row is deleted at once; the server must then hold it,
            // which the end of the chain checks. Without one nothing may go.
            if (!server_)
                violation("session_row_lost", when + ": game row " + std::to_string(id));
            continue;
        }
        const SessionRow& now = it->second;
        if (seen.upload == 1 && (now.fixed() != seen.fixed() || now.upload != 1))
            violation("session_row_changed", when + ": game row " + std::to_string(id));
        if (seen.serverId > 0 && now.serverId != seen.serverId)
            violation("session_row_changed",
                      when + ": game row " + std::to_string(id) + " lost its server id");
    }
}

void Chain::remember(const StoreView& view) {
    for (const auto& [id, row] : view.ledger)
        ledgerSeen_[id] = row;
    for (const auto& [id, row] : view.sessions)
        sessionsSeen_[id] = row;
}

ChainTally Chain::run() {
    tally_.runs = 1;
    fs::remove_all(dir_);
    fs::create_directories(dir_ / "data");
    if (plan_.withServer) {
        server_ = std::make_unique<e2e::ServerProcess>(
            binaries_.server, (dir_ / "server.db").string(), (dir_ / "server.log").string(),
            testing_http::unusedPort());
        if (!server_->start()) {
            violation("server_start_failed", lastLines(dir_ / "server.log", 600));
            return tally_;
        }
    } else {
        // A loopback port nobody serves: nothing leaves the machine, every upload fails.
        const nlohmann::json settings = {
            {"homeUrl",
             "http://127.0.0.1:" + std::to_string(testing_http::unusedPort()) + "/quarzo"}};
        std::ofstream(dir_ / "data" / "settings.json") << settings.dump();
    }

    for (int index = 0; index <= plan_.kills; ++index) {
        const bool final = index == plan_.kills;
        const int status = runStart(index, drawMoment(final));
        const std::string when = "after start " + std::to_string(index);
        if (status >= 0 && status != 0)
            violation("start_failed", when + " exit " + std::to_string(status) + ": " +
                                          lastLines(dir_ / "game.log", 800));
        if (status == 0) {
            const std::string out = fileText(dir_ / ("out-" + std::to_string(index) + ".json"));
            auto result = nlohmann::json::parse(out, nullptr, false);
            if (!result.is_object() || !result.contains("balance"))
                violation("start_failed", when + ": no result line: " + out);
            else
                finalResult_ = result;
        }
        const StoreView after = inspect();
        if (!after.exists) {
            if (status == 0)
                violation("store_unreadable", when + ": no database after a whole game");
            continue;
        }
        if (!after.error.empty())
            violation("store_unreadable", when + ": " + after.error);
        else if (after.integrity != "ok")
            violation("integrity", when + ": " + after.integrity);
        checkConsistent(after, when);
        checkAfterStart(after, when);
        remember(after);
        if (final) {
            if (status != 0 || !finalResult_)
                break;
            if (!after.coin || finalResult_->at("balance").get<std::int64_t>() != *after.coin)
                violation("balance", "the result line's balance " +
                                         finalResult_->at("balance").dump() +
                                         " is not the stored one");
            if (server_)
                checkServer(after);
        }
    }
    if (tally_.violationCount() == 0)
        fs::remove_all(dir_);
    return tally_;
}

// Every row the client holds or held reached the server exactly once, under the server id the
// client stored; nothing else arrived.
void Chain::checkServer(const StoreView& client) {
    server_->stop();
    ReadOnlyDb db((dir_ / "server.db").string());
    const std::string uid = std::to_string(client.uid);
    if (client.uid <= 0) {
        violation("upload_missing", "the client never got a user id");
        return;
    }
    std::map<std::int64_t, std::vector<std::vector<std::string>>> bookingsByLocal;
    const auto bookings =
        db.rows("SELECT local_id, id, delta, result, checksum FROM bookings WHERE uid = " + uid);
    for (const auto& row : bookings)
        bookingsByLocal[number(row[0])].push_back(row);
    for (const auto& [id, row] : client.ledger) {
        const auto it = bookingsByLocal.find(id);
        const std::string name = "ledger row " + std::to_string(id);
        if (row.serverId == 0 || it == bookingsByLocal.end()) {
            violation("upload_missing",
                      name + (row.serverId == 0 ? " never confirmed" : " not on the server"));
            continue;
        }
        if (it->second.size() > 1)
            violation("upload_duplicate",
                      name + " is on the server " + std::to_string(it->second.size()) + " times");
        const auto& on = it->second.front();
        if (number(on[1]) != row.serverId)
            violation("server_id_mismatch", name + ": client holds " +
                                                std::to_string(row.serverId) + ", server " + on[1]);
        if (number(on[2]) != row.delta || number(on[3]) != row.result || on[4] != row.checksum)
            violation("upload_changed", name + " differs on the server");
    }
    if (bookings.size() != client.ledger.size())
        violation("upload_duplicate", std::to_string(bookings.size()) +
                                          " ledger rows on the server, the client has " +
                                          std::to_string(client.ledger.size()));
    const auto others = db.rows("SELECT COUNT(*) FROM bookings WHERE uid <> " + uid);
    if (!others.empty() && number(others[0][0]) != 0)
        violation("upload_duplicate", "ledger rows under another user id");

    for (const auto& [id, row] : client.sessions)
        if (row.serverId == 0)
            violation("upload_missing", "game row " + std::to_string(id) + " never confirmed");
    std::map<std::int64_t, SessionRow> games;
    std::multiset<std::tuple<std::int64_t, std::int64_t, std::int64_t, std::int64_t, std::int64_t,
                             std::int64_t>>
        contents;
    for (const auto& r : db.rows("SELECT id, level, pass, score, shoot, goal, revive_num FROM "
                                 "games WHERE uid = " +
                                 uid)) {
        SessionRow game;
        game.id = number(r[0]);
        game.level = number(r[1]);
        game.pass = number(r[2]);
        game.score = number(r[3]);
        game.shoot = number(r[4]);
        game.goal = number(r[5]);
        game.reviveNum = number(r[6]);
        games[game.id] = game;
        contents.insert(game.content());
    }
    // Every row a reader saw is final: a row seen open was seen in a killed start, so it is
    // readied as it is. Two abandoned games of one level started within the same second (a
    // kill right after the start, the next start at once) have the same start and end times,
    // which is all the server tells games by: it answers the second with the first one's id.
    // Such pairs are counted, not taken for a loss; nothing else may be missing.
    std::map<decltype(SessionRow{}.serverKey()), std::vector<SessionRow>> byKey;
    for (const auto& [id, seen] : sessionsSeen_)
        byKey[seen.serverKey()].push_back(seen);
    std::int64_t merged = 0;
    for (const auto& [key, rows] : byKey) {
        merged += static_cast<std::int64_t>(rows.size()) - 1;
        std::set<std::int64_t> ids;
        for (const auto& row : rows)
            if (row.serverId > 0)
                ids.insert(row.serverId);
        if (ids.size() > 1)
            violation("server_id_mismatch", "game rows of one server key hold two ids");
    }
    tally_.gamesMerged += static_cast<int>(merged);
    const std::int64_t expected = client.sessionsEverInserted - merged;
    if (static_cast<std::int64_t>(games.size()) != expected)
        violation(static_cast<std::int64_t>(games.size()) < expected ? "upload_missing"
                                                                     : "upload_duplicate",
                  std::to_string(games.size()) + " games on the server, the client logged " +
                      std::to_string(client.sessionsEverInserted) + " (" + std::to_string(merged) +
                      " of them alike)");
    for (const auto& [key, rows] : byKey) {
        const SessionRow& seen = rows.front();
        const std::string name = "game row " + std::to_string(seen.id);
        const auto match = contents.find(seen.content());
        if (match == contents.end()) {
            violation("upload_missing", name + " is not on the server");
            continue;
        }
        contents.erase(match);
        if (seen.serverId > 0) {
            const auto it = games.find(seen.serverId);
            if (it == games.end() || it->second.content() != seen.content())
                violation(
                    "server_id_mismatch",
                    name + ": server id " + std::to_string(seen.serverId) + " holds another game");
        }
    }
    if (!db.error().empty())
        violation("store_unreadable", "server database: " + db.error());
}

}  // namespace

void ChainTally::violation(const std::string& kind, const std::string& detail) {
    ++violations[kind];
    if (details.size() < kDetailLines)
        details.push_back(kind + ": " + detail);
}

void ChainTally::add(const ChainTally& other) {
    runs += other.runs;
    starts += other.starts;
    clientKills += other.clientKills;
    killsOnWrite += other.killsOnWrite;
    killsOnDelay += other.killsOnDelay;
    commitsInFlight += other.commitsInFlight;
    gamesMerged += other.gamesMerged;
    frozenLocked += other.frozenLocked;
    recoveredOnCopy += other.recoveredOnCopy;
    serverKills += other.serverKills;
    for (const auto& [kind, count] : other.violations)
        violations[kind] += count;
    for (const auto& line : other.details)
        if (details.size() < kDetailLines)
            details.push_back(line);
}

int ChainTally::violationCount() const {
    int total = 0;
    for (const auto& [kind, count] : violations)
        total += count;
    return total;
}

std::string ChainTally::summary() const {
    std::ostringstream out;
    out << "runs " << runs << ", starts " << starts << ", client kills " << clientKills << " ("
        << killsOnWrite << " on a write, " << killsOnDelay << " after a delay; " << commitsInFlight
        << " with a commit in flight, " << frozenLocked << " frozen holding the lock, "
        << recoveredOnCopy << " with a hot journal), server kills " << serverKills
        << ", abandoned games the server took for one " << gamesMerged << ", violations "
        << violationCount();
    for (const auto& [kind, count] : violations)
        out << "\n  " << kind << ": " << count;
    for (const auto& line : details)
        out << "\n  - " << line;
    return out.str();
}

const std::vector<std::string>& violationKinds() {
    static const std::vector<std::string> kinds = {"start_failed",
                                                   "start_hung",
                                                   "store_unreadable",
                                                   "integrity",
                                                   "balance",
                                                   "ledger_row_lost",
                                                   "ledger_row_changed",
                                                   "session_row_lost",
                                                   "session_row_changed",
                                                   "upload_missing",
                                                   "upload_duplicate",
                                                   "upload_changed",
                                                   "server_id_mismatch",
                                                   "server_start_failed",
                                                   "server_restart_failed"};
    return kinds;
}

ChainPlan planRun(unsigned seriesSeed, int index) {
    ChainPlan plan;
    std::seed_seq seq{seriesSeed, static_cast<unsigned>(index)};
    std::mt19937 random(seq);
    plan.seed = random();
    plan.timeMode = index % 2 == 0;
    plan.withServer = index / 2 % 2 == 1;
    plan.killServer = plan.withServer && index / 4 % 2 == 1;
    plan.revives = index / 8 % 3;
    plan.doubleReward = (index / 8 + index / 2) % 2 == 1;
    plan.kills = std::uniform_int_distribution<int>(1, 3)(random);
    return plan;
}

std::string describe(const ChainPlan& plan) {
    std::ostringstream out;
    out << (plan.timeMode ? "time" : "endless") << " seed " << plan.seed << " revives "
        << plan.revives << (plan.doubleReward ? " double" : "")
        << (plan.withServer ? (plan.killServer ? " server(killed)" : " server") : "") << " kills "
        << plan.kills;
    return out.str();
}

ChainTally runChain(const ChainPlan& plan, const ChainBinaries& binaries,
                    const std::string& workDir) {
    ChainPlan effective = plan;
    if (binaries.server.empty())
        effective.withServer = effective.killServer = false;
    return Chain(effective, binaries, workDir).run();
}

int runCountFromEnvironment(int fallback) {
    const char* text = std::getenv("QUARZO_CRASH_RUNS");
    return text && *text ? std::atoi(text) : fallback;
}

unsigned seedFromEnvironment(unsigned fallback) {
    const char* text = std::getenv("QUARZO_CRASH_SEED");
    return text && *text ? static_cast<unsigned>(std::strtoul(text, nullptr, 10)) : fallback;
}

}  // namespace quarzo::reliability
