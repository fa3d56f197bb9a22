/*
 * Checks which log lines count as faults, and that a capture still hears the lines the console is
 * told to leave out.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Log.h"

namespace engine {
namespace {

// Which lines a player's console shows when it takes only the faults.
TEST(LogTest, FaultLinesAreTheOnesThatSpeakOfAFault) {
    // A fault may show in the middle of a name, as in HandleRewardedAdFailedToShow. The last line
    // shares its first letters "fai" with "failed" and must still count as ordinary, so matching
    // on a short prefix would not do.
    const struct {
        const char* line;
        bool fault;
    } cases[] = {
        {"BookingController.ReportLevelIfHave Web Error: Couldn't connect to server", true},
        {"getTime Web Error: timeout", true},
        {"ZavGameConfig.awake failed: configuration file \"Config/BallsData\": not valid JSON",
         true},
        {"DataPlayer.AddCoin refused: the balance would be negative", true},
        {"Quarzo cannot start: no scene named \"x\"", true},
        {"AdController.HandleRewardedAdFailedToShow event received", true},
        {"Log.openFile cannot open /nowhere/quarzo.log", true},
        {"ZavPlayerController buttonDown", false},
        {"SceneManager.LoadScene \"StartScene\" loaded at 0.517 s", false},
        {"ProfileController.Login Received: {\"ret\":0}", false},
        {"a fairly quiet line", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Log::isFault(c.line), c.fault) << c.line;
}

TEST(LogTest, CapturesSeeEveryLineWhateverTheConsoleTakes) {
    std::vector<std::string> seen;
    auto previous = Log::setCapture([&](std::string_view line) { seen.emplace_back(line); });
    Log::setConsole(Log::Console::Nothing);
    log("quiet");
    // Both settings are static and outlast the test, so they are set again before the check.
    Log::setConsole(Log::Console::Everything);
    Log::setCapture(previous);
    EXPECT_EQ(seen, std::vector<std::string>{"quiet"});
}

}  // namespace
}  // namespace engine
