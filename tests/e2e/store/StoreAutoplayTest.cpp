/*
 * Runs the game binary's store autoplay and checks that what it prints, its SQLite store, its
 * preferences and the balls it later draws all agree. The fixture gives each test its own
 * directory; settings are written there first, then the game runs as a child process and its
 * output files are read back. With a server and simulated ads the bot must buy a skin, and two
 * offline screenshots then compare the court with that of a fresh install. With ads that never
 * fill, the run must fail and leave the store unspent.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>

#include "ScriptedHttpServer.h"
#include "ServerProcess.h"
#include "data/DataBooking.h"
#include "data/SqliteConnection.h"
#include "engine/render/ImageFile.h"

namespace quarzo {
namespace {

namespace fs = std::filesystem;

// The starting coins have no ledger row of their own, so balance checks add them to the sum of the
// deltas.
constexpr int kStartingCoins = 100;
// Together with the start this makes a purse of 280 coins. A skin at 250 is then affordable and
// leaves 100 + 180 - 250 = 30.
constexpr int kGiftCoins = 180;
// Frames of a game scene after which its six balls rest in the rack, in full view.
constexpr int kCourtFrames = 200;

// The skin prices as the game ships them.
std::map<int, int> prices() {
    // In each entry, element 0 is the skin id and element 2 its price. The file is read again on
    // every call, and a missing or malformed one throws.
    std::ifstream in(std::string(QUARZO_ASSETS_DIR) + "/Config/BallsData.json");
    const nlohmann::json config = nlohmann::json::parse(in);
    std::map<int, int> out;
    for (const auto& ball : config.at("BallsData"))
        out[ball.at(0).get<int>()] = ball.at(2).get<int>();
    return out;
}

// Averages red, green and blue as doubles and leaves any alpha out, so transparent pixels count
// like the rest. The image must have at least one pixel, or the division gives no number.
glm::dvec3 meanColour(const engine::Image& image) {
    glm::dvec3 sum{0.0};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const std::uint8_t* p = image.pixel(x, y);
            sum += glm::dvec3(p[0], p[1], p[2]);
        }
    return sum / static_cast<double>(image.width * image.height);
}

std::string skinTexture(int id) {
    char name[32];
    // Ids are padded to two digits, so 3 becomes ball_03.png. The buffer has room for ids of up to
    // seven digits.
    std::snprintf(name, sizeof name, "/Ball/Textures/ball_%02d.png", id);
    return std::string(QUARZO_ASSETS_DIR) + name;
}

// Runs of the game binary on data directories of their own.
class StoreAutoplayTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The counter gives each test of the process its own directory, beside the process id that
        // separates processes.
        static int serial = 0;
        dir = fs::temp_directory_path() /
              ("quarzo-store-e2e-" + std::to_string(::getpid()) + "-" + std::to_string(++serial));
        fs::remove_all(dir);
        fs::create_directories(dir / "data");
    }
    void TearDown() override { fs::remove_all(dir); }

    // Settings that keep every request on the machine: the server is a loopback port nobody
    // serves unless a server is given, and the ads run in `ads` mode.
    static void writeSettings(const fs::path& data, const std::string& ads) {
        nlohmann::json settings = {
            {"homeUrl",
             "http://127.0.0.1:" + std::to_string(testing_http::unusedPort()) + "/quarzo"},
            {"ads", {{"simulation", ads}}}};
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a game starts.
        std::ofstream(data / "settings.json") << settings.dump();
    }
    // The name selects the output files, name.out and name.log, so runs under different names keep
    // their output apart.
    int run(const std::string& arguments, const std::string& name) {
        const std::string command = std::string(QUARZO_GAME_BIN) + " " + arguments + " > " +
                                    (dir / (name + ".out")).string() + " 2> " +
                                    (dir / (name + ".log")).string();
        const int status = std::system(command.c_str());
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    // The fixed seed keeps the bot's run repeatable. The output goes under the name "store", where
    // result() and log() look by default.
    int shop(const std::string& server = "") {
        std::string arguments =
            "--headless --autoplay store --seed 3 --data-dir " + (dir / "data").string();
        if (!server.empty())
            arguments += " --server " + server;
        return run(arguments, "store");
    }
    // Reads the first line only. An empty or broken one gives a discarded value, which callers
    // catch with is_object() before using it.
    nlohmann::json result() {
        std::ifstream in(dir / "store.out");
        std::string line;
        std::getline(in, line);
        return nlohmann::json::parse(line, nullptr, false);
    }
    std::string log(const std::string& name = "store") {
        std::ifstream in(dir / (name + ".log"));
        const std::string text(std::istreambuf_iterator<char>(in), {});
        return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
    }
    // A frame of a time-limit game drawn offscreen on `data`.
    std::optional<engine::Image> court(const fs::path& data, const std::string& name) {
        // Unlike shop(), this passes no --headless, as it needs a drawn frame. A bad exit code is
        // recorded but does not stop the test, so callers must check that an image came back.
        const fs::path shot = dir / (name + ".png");
        const int code = run("--scene GameTime --frames " + std::to_string(kCourtFrames) +
                                 " --screenshot " + shot.string() + " --data-dir " + data.string(),
                             name);
        EXPECT_EQ(code, 0) << log(name);
        return engine::ImageFile::load(shot.string());
    }
    // Returns -1 for a missing file, broken JSON or an absent key alike.
    int preference(const std::string& key) {
        std::ifstream in(dir / "data" / "preferences.json");
        const nlohmann::json prefs = nlohmann::json::parse(in, nullptr, false);
        return prefs.is_object() && prefs.contains(key) ? prefs.at(key).get<int>() : -1;
    }

    fs::path dir;
};

// The store a run leaves holds together with what it printed: the skin bought is the cheapest
// the wallet afforded after the gift, owned (t_dress), paid by one BALL_UNLOCK row with its
// checksum, and in use; the balance is the start plus every ledger delta.
void checkStore(const fs::path& data, const nlohmann::json& r, bool uploaded) {
    // The conversion to int throws when the value is null, so this check is only for runs that
    // bought something.
    const int bought = r.at("bought");
    const int price = r.at("price");
    const long long balance = r.at("balance");
    EXPECT_EQ(r.at("mode"), "store");
    EXPECT_EQ(r.at("gift"), kGiftCoins) << "the simulated network always fills";
    EXPECT_EQ(r.at("ball_using"), bought);
    // Zero means that none has been found yet. Skin 1 is left out because every store starts with
    // it, and on equal prices the lowest id wins, since the map runs in ascending order and the
    // comparison is strict.
    int cheapest = 0;
    for (const auto& [id, cost] : prices())
        if (id != 1 && cost <= kStartingCoins + kGiftCoins &&
            (cheapest == 0 || cost < prices().at(cheapest)))
            cheapest = id;
    EXPECT_EQ(bought, cheapest);
    EXPECT_EQ(price, prices().at(bought));

    auto db = SqliteConnection::open((data / "quarzo").string());
    // The ids are one comma-separated text, so after buying skin 3 the row would read "1,3".
    EXPECT_EQ(db->queryText("SELECT ids FROM t_dress WHERE type = 1"),
              "1," + std::to_string(bought));
    EXPECT_EQ(db->queryInt64("SELECT COUNT(*) FROM t_booking WHERE event = 41"), 1);
    EXPECT_EQ(db->queryInt64("SELECT delta FROM t_booking WHERE event = 41"), -price);
    // The purchase row's result equals the final balance only if no later row moves the coins.
    EXPECT_EQ(db->queryInt64("SELECT result FROM t_booking WHERE event = 41"), balance);
    EXPECT_EQ(db->queryInt64("SELECT COUNT(*) FROM t_booking WHERE event = 33"), 1);
    EXPECT_EQ(db->queryInt64("SELECT delta FROM t_booking WHERE event = 33"), kGiftCoins);
    // The sum covers every money type, so the balance check also requires that the run booked
    // nothing but coins. COALESCE turns the NULL of an empty ledger into 0.
    const long long deltas = db->queryInt64("SELECT COALESCE(SUM(delta), 0) FROM t_booking");
    EXPECT_EQ(balance, kStartingCoins + deltas);
    EXPECT_EQ(db->queryInt64("SELECT val FROM t_player WHERE name = 'coin'"), balance);
    SqliteStatement rows =
        db->prepare("SELECT event, type, delta, result, checksum FROM t_booking");
    // Recomputes each checksum from the other four columns, which must stay in the order of the
    // SELECT.
    while (rows.step())
        EXPECT_EQ(rows.getText(4),
                  DataBooking::checksum(static_cast<BookingEventType>(rows.getInt64(0)),
                                        static_cast<MoneyType>(rows.getInt64(1)), rows.getInt64(2),
                                        rows.getInt64(3)));
    if (uploaded) {
        EXPECT_EQ(db->queryInt64("SELECT COUNT(*) FROM t_booking WHERE server_id = 0"), 0)
            << "every ledger row was confirmed by the server";
    }
}

// The pixels where a game on the store's data directory and one on a fresh install differ are
// the balls: there the first wears colours nearer the bought skin's texture than the classic
// one's, and the fresh install the other way round.
void checkCourtWears(int bought, const engine::Image& store, const engine::Image& fresh) {
    // The loop reads both images at the same coordinates, so unequal sizes must end the check
    // here.
    ASSERT_EQ(store.width, fresh.width);
    ASSERT_EQ(store.height, fresh.height);
    glm::dvec3 storeSum{0.0}, freshSum{0.0};
    long long differing = 0;
    for (int y = 0; y < store.height; ++y)
        for (int x = 0; x < store.width; ++x) {
            const std::uint8_t* a = store.pixel(x, y);
            const std::uint8_t* b = fresh.pixel(x, y);
            // The sum of the three channel differences runs from 0 to 765. Below 60 a pixel counts
            // as unchanged; a change of 20 in every channel just counts as different.
            const int diff = std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
            if (diff < 60)
                continue;
            ++differing;
            storeSum += glm::dvec3(a[0], a[1], a[2]);
            freshSum += glm::dvec3(b[0], b[1], b[2]);
        }
    // More than one percent of the pixels must differ. This also guarantees a count above zero for
    // the divisions below.
    ASSERT_GT(differing, store.width * store.height / 100) << "the balls look the same";
    const auto skin = engine::ImageFile::load(skinTexture(bought));
    const auto classic = engine::ImageFile::load(skinTexture(1));
    ASSERT_TRUE(skin && classic);
    const glm::dvec3 storeBalls = storeSum / static_cast<double>(differing);
    const glm::dvec3 freshBalls = freshSum / static_cast<double>(differing);
    // Only the nearer of two textures is asked for, because shaded balls need not match the flat
    // average of either one.
    EXPECT_LT(glm::distance(storeBalls, meanColour(*skin)),
              glm::distance(storeBalls, meanColour(*classic)));
    EXPECT_LT(glm::distance(freshBalls, meanColour(*classic)),
              glm::distance(freshBalls, meanColour(*skin)));
}

#ifdef QUARZO_SERVER_BIN
// The order matters: the printed result and the store are checked first, then the server stops,
// and only then do the two court games run on the bought and the fresh directory.
TEST_F(StoreAutoplayTest, TheBotBuysTheCheapestSkinItAffordsAndTheCourtWearsIt) {
    e2e::ServerProcess server(QUARZO_SERVER_BIN, (dir / "server.db").string(),
                              (dir / "server.log").string(), testing_http::unusedPort());
    ASSERT_TRUE(server.start());
    writeSettings(dir / "data", "sim");
    ASSERT_EQ(shop(server.baseUrl()), 0) << log();
    const nlohmann::json r = result();
    ASSERT_TRUE(r.is_object()) << log();
    checkStore(dir / "data", r, true);
    // The choice must also have reached the preferences file, not just the printed line.
    EXPECT_EQ(preference("Ball_Using"), r.at("bought").get<int>());
    server.stop();

    // Two games, each offline: one on the store's data directory, one on a fresh install.
    writeSettings(dir / "data", "sim");
    // This directory holds nothing but settings, so its game starts with the classic skin.
    fs::create_directories(dir / "fresh");
    writeSettings(dir / "fresh", "sim");
    // Both shots use the same scene and frame count, which leaves the skin as the intended
    // difference.
    const auto store = court(dir / "data", "court-store");
    const auto fresh = court(dir / "fresh", "court-fresh");
    ASSERT_TRUE(store && fresh);
    checkCourtWears(r.at("bought"), *store, *fresh);
}
#endif

// With no gift the purse stays at 100 coins against a cheapest price of 250. The run exits with 1
// yet still prints its JSON line, with a null purchase.
TEST_F(StoreAutoplayTest, WithNothingAffordableTheRunSaysSoAndFails) {
    writeSettings(dir / "data", "nofill");  // no gift video either
    EXPECT_EQ(shop(), 1);
    const nlohmann::json r = result();
    ASSERT_TRUE(r.is_object()) << log();
    EXPECT_TRUE(r.at("bought").is_null());
    EXPECT_EQ(r.at("gift"), 0);
    EXPECT_EQ(r.at("balance"), kStartingCoins);
    EXPECT_EQ(r.at("ball_using"), 1);
    EXPECT_NE(log().find("Autoplay store: nothing affordable: 100 coins, the cheapest skin costs "
                         "250"),
              std::string::npos)
        << log();
    auto db = SqliteConnection::open((dir / "data" / "quarzo").string());
    // An empty ledger shows that neither a gift nor a purchase was booked.
    EXPECT_EQ(db->queryInt64("SELECT COUNT(*) FROM t_booking"), 0);
    EXPECT_EQ(db->queryText("SELECT ids FROM t_dress WHERE type = 1"), "1");
}

}  // namespace
}  // namespace quarzo
