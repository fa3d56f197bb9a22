/*
 * Drives the game's profile panel from the command line against a real server process and checks
 * both ends: the lines the game prints and the player row in the server's database. SetUp starts
 * the server on a free port, run plays one session and keeps its output, and localUid gives the
 * key with which serverProfile finds the same player on the server. Runs within a test share one
 * data directory, so a later run acts as the same install.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ScriptedHttpServer.h"
#include "ServerProcess.h"
#include "data/SqliteConnection.h"

namespace quarzo {
namespace {

namespace fs = std::filesystem;

// Expected in the report of successful runs as well, next to the name that was accepted.
constexpr const char* kRefusal = "Oops! That name won't work.";

// `quarzo --autoplay profile` on a data directory of its own against a reference server.
class ProfileAutoplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("quarzo-profile-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
        // The server's database and log lie in this directory, so it has to exist before the
        // server starts.
        server.emplace(QUARZO_SERVER_BIN, (dir / "server.db").string(),
                       (dir / "server.log").string(), testing_http::unusedPort());
        // A fatal failure here skips the test body, but TearDown still runs and cleans up.
        ASSERT_TRUE(server->start());
    }
    void TearDown() override {
        // The server goes first, because its open files are in the directory removed next.
        server.reset();
        fs::remove_all(dir);
    }

    // Runs the game; the arguments are quoted for the shell, the output lines kept.
    int run(const std::string& nickname, int avatar, const std::string& url) {
        std::ostringstream command;
        // The single quotes preserve the spaces around a nickname and keep the shell from acting
        // on its characters. The nickname itself must therefore not contain a single quote.
        command << QUARZO_GAME_BIN << " --headless --data-dir '" << (dir / "data").string()
                << "' --autoplay profile --nickname '" << nickname << "' --avatar " << avatar
                << " --server " << url << " > '" << (dir / "out.txt").string() << "' 2> '"
                << (dir / "err.log").string() << "'";
        const int status = std::system(command.str().c_str());
        std::ifstream in(dir / "out.txt");
        // Cleared on each call, so the lines belong to the latest run only.
        out.clear();
        for (std::string line; std::getline(in, line);)
            out.push_back(line);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    int run(const std::string& nickname, int avatar) {
        return run(nickname, avatar, server->baseUrl());
    }
    std::string log() {
        std::ifstream in(dir / "err.log");
        const std::string text(std::istreambuf_iterator<char>(in), {});
        return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
    }
    std::int64_t localUid() {
        auto db = SqliteConnection::open((dir / "data" / "quarzo").string());
        return db->queryInt64("SELECT val FROM t_player WHERE name = 'uid'");
    }
    // The server's copy of a player: "uname|avatar|coin".
    std::string serverProfile(std::int64_t uid) {
        // Reads the server's file directly while the server is running, so it shows what has been
        // committed, not what a reply claimed.
        auto db = SqliteConnection::open((dir / "server.db").string());
        return db->queryText(
            "SELECT uname || '|' || avatar || '|' || coin FROM players WHERE uid = " +
            std::to_string(uid));
    }

    fs::path dir;
    // Optional because its paths and port are known only in SetUp, and so that TearDown can end it
    // before the fixture itself is destroyed.
    std::optional<e2e::ServerProcess> server;
    std::vector<std::string> out;
};

TEST_F(ProfileAutoplayTest, AFirstRunLogsInAndTheServerKeepsTheNameAndAvatarSetOnThePanel) {
    ASSERT_EQ(run("Ace Shooter", 7), 0) << log();
    ASSERT_EQ(out.size(), 1u) << log();
    // The whole line is compared as text, which also fixes the order of the keys and the absence
    // of spaces.
    EXPECT_EQ(out[0], std::string(R"({"mode":"profile","uname":"Ace Shooter","avatar":7,)") +
                          R"("refused":")" + kRefusal + R"("})");
    const std::int64_t uid = localUid();
    ASSERT_GT(uid, 0) << "the snapshot went out under the server's uid";
    // The 100 is the untouched starting balance: a profile run earns no coins.
    EXPECT_EQ(serverProfile(uid), "Ace Shooter|7|100");

    // A second run on the same install changes the same player.
    ASSERT_EQ(run("  net-ninja_2 ", 16), 0) << log();
    ASSERT_EQ(out.size(), 1u);
    const nlohmann::json second = nlohmann::json::parse(out[0]);
    EXPECT_EQ(second.at("uname"), "net-ninja_2") << "stored trimmed";
    EXPECT_EQ(second.at("avatar"), 16);
    EXPECT_EQ(second.at("refused"), kRefusal);
    // The same uid shows that the second start continued the existing player instead of
    // registering another.
    EXPECT_EQ(localUid(), uid);
    EXPECT_EQ(serverProfile(uid), "net-ninja_2|16|100");
}

TEST_F(ProfileAutoplayTest, ARunThatCannotFinishSaysWhyOnOneLineAndChangesNothingOnTheServer) {
    // Gives the server a known profile first; each failing run below must leave exactly this one
    // in place.
    ASSERT_EQ(run("Ace Shooter", 7), 0) << log();
    const std::int64_t uid = localUid();
    const std::string unreachable =
        "http://127.0.0.1:" + std::to_string(testing_http::unusedPort()) + "/quarzo";
    const struct {
        const char* nickname;
        int avatar;
        // Only selects the address given to the game. The server process runs throughout, so its
        // copy can be read after the unreachable case too.
        bool serverUp;
        const char* reason;
    } cases[] = {
        {"No!", 3, true, R"(profile autoplay: the nickname "No!" was refused)"},
        {"abcdefghijklmnopq", 3, true,
         R"(profile autoplay: the nickname field took "abcdefghijklmn" of "abcdefghijklmnopq")"},
        {"Rim Rocker", 99, true, "profile autoplay: no avatar 99 on the profile panel"},
        {"Rim Rocker", 3, false,
         "profile autoplay: no login with the game server within 60 s of game time"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(run(c.nickname, c.avatar, c.serverUp ? server->baseUrl() : unreachable), 1)
            << c.reason << "\n"
            << log();
        // Comparing the whole vector demands that the reason is the only line, with no JSON report
        // beside it.
        EXPECT_EQ(out, std::vector<std::string>{c.reason});
        EXPECT_EQ(serverProfile(uid), "Ace Shooter|7|100") << c.reason;
    }
}

}  // namespace
}  // namespace quarzo
