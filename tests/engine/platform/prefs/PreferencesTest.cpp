/*
 * Checks the preferences store against a real file: what survives a new run, how the file is
 * replaced and what happens to bad content. Each test has its own folder and points the static
 * Preferences at a file in it, and reopen() sets that file again to force a fresh read. Log lines
 * are captured in lines_, so a test can also require that a failed write or a skipped value was
 * reported.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/platform/Preferences.h"

namespace {

namespace fs = std::filesystem;
using engine::Preferences;

// A file that cannot be opened gives an empty string.
std::string readAll(const fs::path& p) {
    std::ifstream in(p);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class PreferencesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device device;
        dir_ = fs::temp_directory_path() / ("quarzo-prefs-" + std::to_string(device()));
        fs::create_directories(dir_);
        file_ = dir_ / "preferences.json";
        Preferences::setFile(file_.string());
        // setCapture hands back the capture it replaces, which TearDown puts back. The lambda
        // holds `this`, so it must not stay installed after the fixture is gone.
        previousCapture_ =
            engine::Log::setCapture([this](std::string_view line) { lines_.emplace_back(line); });
    }
    void TearDown() override {
        engine::Log::setCapture(previousCapture_);
        // Turns the store away from this folder before the folder is removed.
        Preferences::setFile({});
        std::error_code ignored;
        fs::remove_all(dir_, ignored);
    }
    // Reads the file again, as a new run would.
    void reopen() { Preferences::setFile(file_.string()); }

    fs::path dir_;
    fs::path file_;
    std::vector<std::string> lines_;
    engine::Log::Capture previousCapture_;
};

TEST_F(PreferencesTest, FreshStoreHasNoKeysAndWritesNothingUntilSet) {
    EXPECT_FALSE(Preferences::hasKey("Music"));
    // The default is only returned, not stored: the file must still be missing afterwards.
    EXPECT_EQ(Preferences::getInt("Music", 7), 7);
    EXPECT_FALSE(fs::exists(file_));
}

TEST_F(PreferencesTest, ValuesSurviveANewRun) {
    Preferences::setInt("Music", 0);
    Preferences::setInt("Ball_Using", 12);
    Preferences::setInt("Negative", -3);
    // No save call comes between the sets and this reload, so each set has to reach the disk by
    // itself.
    reopen();
    // The default differs from the stored 0, so a lost key would show up as 1.
    EXPECT_EQ(Preferences::getInt("Music", 1), 0);
    EXPECT_EQ(Preferences::getInt("Ball_Using"), 12);
    EXPECT_EQ(Preferences::getInt("Negative"), -3);

    Preferences::deleteKey("Music");
    reopen();
    EXPECT_FALSE(Preferences::hasKey("Music"));
    EXPECT_TRUE(Preferences::hasKey("Ball_Using"));

    Preferences::deleteAll();
    reopen();
    EXPECT_FALSE(Preferences::hasKey("Ball_Using"));
}

TEST_F(PreferencesTest, WriteReplacesTheFileAndLeavesNoTemporaryBehind) {
    Preferences::setInt("Audio", 1);
    // The second set meets an existing file, so replacing is covered as well as creating.
    Preferences::setInt("Audio", 0);
    EXPECT_FALSE(fs::exists(dir_ / "preferences.json.tmp"));
    // The pattern includes the blank after the colon, so it also depends on the layout of the
    // written JSON.
    EXPECT_NE(readAll(file_).find("\"Audio\": 0"), std::string::npos);
}

TEST_F(PreferencesTest, FailedWriteKeepsThePreviousFileWhole) {
    Preferences::setInt("Music", 1);
    const std::string before = readAll(file_);
    // The temporary file cannot be created: a directory stands in its place.
    fs::create_directories(dir_ / "preferences.json.tmp");
    // This write fails, so the file keeps 1 while the store in memory moves to 0. The failure must
    // also leave a line in the log.
    Preferences::setInt("Music", 0);
    EXPECT_EQ(readAll(file_), before);
    EXPECT_FALSE(lines_.empty());
    // The running game still sees the change.
    EXPECT_EQ(Preferences::getInt("Music", 1), 0);
}

TEST_F(PreferencesTest, DamagedFileStartsEmptyAndSkipsNonIntegers) {
    { std::ofstream(file_) << "{\"Music\": 0, \"Name\": \"x\", \"Half\": 0.5"; }
    // The closing brace is missing, so nothing in the file counts, not even the complete Music
    // entry before the break.
    reopen();
    EXPECT_FALSE(Preferences::hasKey("Music"));
    EXPECT_FALSE(lines_.empty());

    { std::ofstream(file_) << "{\"Music\": 0, \"Name\": \"x\", \"Half\": 0.5}"; }
    // With the brace in place the same entries parse: Music is kept, the string and the fraction
    // are passed over.
    reopen();
    EXPECT_EQ(Preferences::getInt("Music", 1), 0);
    EXPECT_FALSE(Preferences::hasKey("Name"));
    EXPECT_FALSE(Preferences::hasKey("Half"));
}

// Found by fuzzing: 4294967296 was read as 0, and 2^64 - 1 as -1.
TEST_F(PreferencesTest, IntegersBeyondAnIntAreSkippedNotWrapped) {
    {
        // Big is 2^32, whose low 32 bits are all zero, and Low is one below the smallest int. Max
        // and Min are the limits themselves and must be kept.
        std::ofstream(file_) << R"({"Big": 4294967296, "Huge": 18446744073709551615,
                                   "Low": -2147483649, "Max": 2147483647, "Min": -2147483648})";
    }
    reopen();
    EXPECT_FALSE(Preferences::hasKey("Big"));
    EXPECT_FALSE(Preferences::hasKey("Huge"));
    EXPECT_FALSE(Preferences::hasKey("Low"));
    EXPECT_EQ(Preferences::getInt("Max"), 2147483647);
    // Written as a subtraction because 2147483648 does not fit an int before the minus is applied.
    EXPECT_EQ(Preferences::getInt("Min"), -2147483647 - 1);
    // Each skipped key must be named, in quotes, in at least one captured log line.
    for (const char* skipped : {"\"Big\"", "\"Huge\"", "\"Low\""}) {
        bool named = false;
        for (const std::string& line : lines_)
            named = named || line.find(skipped) != std::string::npos;
        EXPECT_TRUE(named) << skipped;
    }
}

}  // namespace
