/*
 * Runs the game's power practice as a child process and checks the JSON it prints. practise does
 * the whole round trip, from a fresh directory through the captured output to the clean-up, so the
 * tests work only on the returned text and exit code. One test compares runs by seed, the other
 * recomputes each shot's power from how long it was held.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

namespace {

namespace fs = std::filesystem;

struct Practice {
    // Stays -1 when the process could not be started or did not exit normally.
    int exitCode = -1;
    std::string out;
};

// One `--autoplay power` run of the game binary on a fresh data directory.
Practice practise(int shots, unsigned seed) {
    static int serial = 0;
    const fs::path dir = fs::temp_directory_path() / ("quarzo-power-" + std::to_string(::getpid()) +
                                                      "-" + std::to_string(++serial));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const std::string command = std::string(QUARZO_GAME_BIN) + " --headless --data-dir " +
                                dir.string() + " --autoplay power --shots " +
                                std::to_string(shots) + " --seed " + std::to_string(seed) +
                                " 2>/dev/null";
    Practice run;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[4096];
        // Reads to the end of the output before pclose; a child still writing could otherwise be
        // cut off by a closed pipe.
        while (size_t n = std::fread(buffer, 1, sizeof buffer, pipe))
            run.out.append(buffer, n);
        const int status = ::pclose(pipe);
        run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    fs::remove_all(dir);
    return run;
}

TEST(PowerAutoplay, TheSameSeedPlaysTheSamePracticeAndAnotherSeedAnother) {
    const Practice first = practise(8, 3);
    const Practice again = practise(8, 3);
    const Practice other = practise(8, 4);
    ASSERT_EQ(first.exitCode, 0) << first.out;
    EXPECT_EQ(first.out, again.out);
    EXPECT_NE(first.out, other.out);
}

TEST(PowerAutoplay, EveryShotIsHeldReleasedAndCountedAtMostOnce) {
    const Practice run = practise(12, 7);
    ASSERT_EQ(run.exitCode, 0) << run.out;
    const nlohmann::json result = nlohmann::json::parse(run.out);
    EXPECT_EQ(result["mode"], "power");
    EXPECT_EQ(result["shots"], 12);
    const int in = result["in"];
    EXPECT_GE(in, 0);
    EXPECT_LE(in, 12);
    // The sizes are asserted because the loop below indexes both arrays up to 12.
    ASSERT_EQ(result["hold_ms"].size(), 12u);
    ASSERT_EQ(result["power"].size(), 12u);
    for (size_t i = 0; i < 12; ++i) {
        const int hold = result["hold_ms"][i];
        const double power = result["power"][i];
        // The power grows 0.8 in 0.36 s from 2 and stops at the click or the release (0.8 s).
        const double grown = 2.0 + 0.8 * std::min(hold, 800) / 360.0;
        // Held 360 ms, a shot has 2 + 0.8 = 2.8; held 900 ms it counts as 800 and has about 3.78.
        // The tolerance of 0.06 equals 27 ms of holding.
        EXPECT_NEAR(power, grown, 0.06) << "shot " << i << " held " << hold << " ms";
    }
}

}  // namespace
