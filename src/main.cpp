/*
 * Binds the command line to an AppOptions and passes it to runApp, whose return value becomes the
 * exit code of the process. Each option is tied by reference to one field, so parsing writes
 * straight into the struct and an option left out keeps that field's default. Checks attached to
 * the options run during the parse, so a value they refuse ends the program before runApp is
 * reached.
 */
#include <CLI/CLI.hpp>

#include "app/App.h"
#include "app/AppOptions.h"
#include "demo/ScriptedTaps.h"

int main(int argc, char** argv) {
    // Declared before `cli` because the parser keeps references to these fields until the parse is
    // over.
    quarzo::AppOptions options;
    CLI::App cli{"Quarzo: a 3D basketball shooting game"};
    cli.set_version_flag("--version", std::string("quarzo ") + QUARZO_VERSION);
    cli.add_flag("--headless", options.headless, "Run without a window, on the virtual clock");
    cli.add_flag("--verbose", options.verbose,
                 "Every log line on the console (else only errors, failures and refusals; the "
                 "log file in the data directory always has every line)");
    cli.add_flag("--trace-startup", options.traceStartup,
                 "Log the start-up's timeline: each step's milliseconds, the first frame and the "
                 "first frame of the menu");
    cli.add_option("--data-dir", options.dataDir, "Data directory (database, settings, logs)");
    cli.add_option("--assets", options.assetsDir, "Assets folder");
    cli.add_option("--frames", options.frames, "Run this many frames, then exit");
    cli.add_option("--scene", options.scene, "Start in this scene instead of the boot scene");
    cli.add_option("--screenshot", options.screenshot, "Write the last frame as a PNG file");
    // Both bounds are inclusive: 0.5 and 1.0 pass, 0.4 is refused.
    cli.add_option("--render-scale", options.renderScale,
                   "Draw the 3D scene at this fraction of the window size (the UI stays sharp); "
                   "without it the window lowers the scale while frames run over budget")
        ->check(CLI::Range(0.5f, 1.0f));
    cli.add_flag("--show-fps", options.showFps,
                 "Show the frame time, frame rate and scene scale in a corner (and log them)");
    // Zero lies inside the range on purpose, as it stands for no limit; negative rates and rates
    // above 1000 are refused.
    cli.add_option("--fps", options.fps,
                   "Frames a second (0: as fast as possible); a window defaults to its display's "
                   "refresh, a headless run to no limit")
        ->check(CLI::Range(0, 1000));
    cli.add_option("--server", options.server, "Game server base URL (https, or http on loopback)");
    cli.add_option("--seed", options.seed, "Seed of the random generator");
    cli.add_option("--throws", options.throws, "Let the bot throw N balls at the resting hoop");
    // The match is exact and case-sensitive: "time" passes, "Time" does not.
    cli.add_option("--autoplay", options.autoplay,
                   "Let the bot play a whole game (time, endless, stage), shop in the ball store, "
                   "set the profile through its panel, show every leaderboard (ranking), or "
                   "practise with the power shooter")
        ->check(
            CLI::IsMember({"time", "endless", "stage", "store", "profile", "ranking", "power"}));
    // Zero throws are refused here, while --max-stages below accepts 0.
    cli.add_option("--shots", options.shots, "Autoplay power: throws of the power shooter")
        ->check(CLI::PositiveNumber);
    cli.add_option("--revives", options.revives, "Autoplay: revives to take through rewarded ads");
    cli.add_flag("--double", options.doubleReward, "Autoplay: take the double reward");
    cli.add_option("--max-stages", options.maxStages,
                   "Stage autoplay: stop throwing after passing this many stages")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--nickname", options.nickname, "Autoplay profile: the nickname to set");
    cli.add_option("--avatar", options.avatar, "Autoplay profile: the avatar id to choose");
    // A CLI11 check returns an empty string to accept a value and an error text to refuse it. The
    // parsed result is dropped: the raw text is what lands in options.taps.
    cli.add_option("--tap", options.taps,
                   "Scene runs: tap the button named NAME at frame FRAME (NAME@FRAME, repeatable), "
                   "to stop a screenshot on a panel")
        ->check([](const std::string& text) {
            return quarzo::ScriptedTaps::parse(text) ? std::string() : "expected NAME@FRAME";
        });
    // The macro catches CLI11's parse exceptions and returns from main with their exit code.
    // --help and --version leave this way too, with code 0.
    CLI11_PARSE(cli, argc, argv);
    return quarzo::runApp(options);
}
