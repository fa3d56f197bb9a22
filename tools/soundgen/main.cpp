// Synthesises every sound effect and both music loops of the game into assets/.
// Usage: soundgen [--out ASSETS_DIR] [--only NAME_PREFIX]

#include <fmt/core.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AirSounds.h"
#include "AudioFile.h"
#include "Impacts.h"
#include "Jingles.h"
#include "Loudness.h"
#include "Tracks.h"

using namespace quarzo::soundgen;

namespace {

// The ball plays contact sounds with a volume scale of speed / 4. In play a ball meets the court
// at up to about 6.5 m/s (scale 1.6; rolls on the ramp are far softer) and touches the ring, the
// board and the floor gently (2 to 4 m/s), so their clips peak 6 dB under full scale. The pole is
// hit hard (about 6 m/s), so it peaks 8 dB under. A ball-in brushes the net's colliders three or
// four times within a few tenths of a second: the stack of swishes is the loudest moment of a
// game, so the net is levelled lowest.
constexpr LevelTarget kImpact{-16.0, false, -6.0};
constexpr LevelTarget kHardImpact{-16.0, false, -8.0};
constexpr LevelTarget kNet{-18.0, false, -10.0};
constexpr LevelTarget kEffect{-12.0, false, -1.0};
constexpr LevelTarget kClick{-14.0, false, -3.0};
// The throw's whoosh plays at volume scale 1 with every shot, under the contacts that follow it:
// air, not a hit.
constexpr LevelTarget kWhoosh{-17.0, false, -6.0};
// A count-down tick is short, so its 400 ms loudness understates it: the peak ceiling sets its
// level, a little under the button click's.
constexpr LevelTarget kBeep{-17.0, false, -8.0};
constexpr LevelTarget kAmbience{-17.0, false, -3.0};
constexpr LevelTarget kMusic{-18.0, true, -1.0};

struct Effect {
    std::string name;
    std::function<Signal()> make;
    LevelTarget target;
};

std::vector<Effect> effects() {
    std::vector<Effect> list;
    auto variants = [&](const std::string& stem, int count, Signal (*make)(int),
                        LevelTarget target) {
        for (int v = 0; v < count; ++v)
            list.push_back(
                {fmt::format("{}_{}", stem, v + 1), [make, v] { return make(v); }, target});
    };
    variants("floor", 4, floorImpact, kImpact);
    variants("ring", 4, ringImpact, kImpact);
    variants("board", 3, boardImpact, kImpact);
    variants("pole", 3, poleImpact, kHardImpact);
    variants("net", 3, netSwish, kNet);
    variants("woof", 2, throwWoof, kWhoosh);
    list.push_back({"ball_in_wind", windLoop, kAmbience});
    list.push_back({"goal", goal, kEffect});
    list.push_back({"goal_clear", goalClear, kEffect});
    list.push_back({"goal_clear_special", goalClearSpecial, kEffect});
    list.push_back({"bonus_open", bonusOpen, kEffect});
    list.push_back({"new_record", newRecord, kEffect});
    list.push_back({"game_over", gameOver, kEffect});
    list.push_back({"pass_level", passLevel, kEffect});
    list.push_back({"button", buttonClick, kClick});
    list.push_back({"count_down", countDownTick, kBeep});
    list.push_back({"ready_go", readyGo, kEffect});
    list.push_back({"get_coins", getCoins, kEffect});
    return list;
}

void report(const std::string& name, const std::vector<const Signal*>& channels, double seconds) {
    const Levels levels = measureLevels(channels);
    fmt::print(
        "{:<22} {:6.2f} s  peak {:6.1f} dBFS  rms {:6.1f} dB  momentary {:6.1f}  integrated "
        "{:6.1f} LUFS\n",
        name, seconds, levels.peakDb, levels.rmsDb, levels.momentaryMaxLufs, levels.integratedLufs);
}

}  // namespace

int main(int argc, char** argv) {
    std::filesystem::path out = QUARZO_ASSETS_DIR;
    std::string only;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--out" && i + 1 < argc)
            out = argv[++i];
        else if (arg == "--only" && i + 1 < argc)
            only = argv[++i];
        else {
            fmt::print(stderr, "usage: soundgen [--out ASSETS_DIR] [--only NAME_PREFIX]\n");
            return 2;
        }
    }
    const auto selected = [&](const std::string& name) { return name.rfind(only, 0) == 0; };
    std::filesystem::create_directories(out / "Sounds");
    std::filesystem::create_directories(out / "Music");

    std::uint64_t seed = 1;
    for (const Effect& effect : effects()) {
        ++seed;
        if (!selected(effect.name))
            continue;
        Signal signal = effect.make();
        normaliseTo({&signal}, effect.target);
        writeWav16((out / "Sounds" / (effect.name + ".wav")).string(), signal, seed);
        report(effect.name, {&signal}, double(signal.size()) / kSampleRate);
    }

    const std::pair<const char*, Stereo (*)()> music[] = {{"menu_loop", menuLoop},
                                                          {"game_loop", gameLoop}};
    for (const auto& [name, make] : music) {
        if (!selected(name))
            continue;
        Stereo stereo = make();
        normaliseTo({&stereo.left, &stereo.right}, kMusic);
        writeOggVorbis((out / "Music" / (std::string(name) + ".ogg")).string(), stereo, 0.45);
        report(name, {&stereo.left, &stereo.right}, double(stereo.left.size()) / kSampleRate);
    }
    return 0;
}
