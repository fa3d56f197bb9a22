// The game's mix, judged on the clips as the game loads them and at the volumes it plays them
// at: BS.1770 loudness of each source's loudest 400 ms, and sample peaks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "Bs1770.h"
#include "audio/ZavBallAudio.h"
#include "audio/ZavBmgController.h"
#include "engine/audio/ClipLoader.h"
#include "engine/platform/Resources.h"

using namespace quarzo;
using quarzo::loudness::Channel;
using quarzo::loudness::gainToDb;
using quarzo::loudness::Levels;
using quarzo::loudness::Meter;

namespace {

// Contact speeds typical of the bot's games: the ball brushes the ring and the board, lands on
// the floor from a bounce, drops through the net and hits the pole hard. The hardest contacts of
// a game come at about 6.5 m/s.
constexpr float kRingSpeed = 3.0f;
constexpr float kBoardSpeed = 2.0f;
constexpr float kFloorSpeed = 4.0f;
constexpr float kNetSpeed = 6.0f;
constexpr float kPoleSpeed = 6.0f;
constexpr float kHardestContactSpeed = 6.5f;

struct Played {
    int sampleRate = 0;
    std::vector<Channel> channels;
};

// The clip as decoded for playing, times the volume it is played at.
Played played(const std::string& path, double volume) {
    const auto clip = engine::ClipLoader::load(path);
    Played out;
    if (!clip)
        return out;
    out.sampleRate = clip->sampleRate();
    const auto channels = static_cast<std::size_t>(clip->channels());
    out.channels.assign(channels, Channel(clip->frames()));
    const auto& samples = clip->samples();
    for (std::size_t i = 0; i < clip->frames(); ++i)
        for (std::size_t c = 0; c < channels; ++c)
            out.channels[c][i] = static_cast<float>(samples[i * channels + c] / 32768.0 * volume);
    return out;
}

Levels levelsOf(const Played& sound) {
    std::vector<const Channel*> view;
    for (const Channel& channel : sound.channels)
        view.push_back(&channel);
    return Meter(sound.sampleRate).measure(view);
}

std::vector<std::string> set(const std::string& stem, int count) {
    std::vector<std::string> paths;
    for (int i = 1; i <= count; ++i)
        paths.push_back("Sounds/" + stem + "_" + std::to_string(i));
    return paths;
}

// One kind of sound the game plays: its clips and the volume it plays them at.
struct Source {
    std::string name;
    std::vector<std::string> clips;
    double volume;
};

double contact(float speed) {
    return ZavBallAudio::contactVolumeScale(speed);
}

// What sounds during a game besides the music, each kind once.
std::vector<Source> gameEffects() {
    return {
        {"ring", set("ring", 4), contact(kRingSpeed)},
        {"board", set("board", 3), contact(kBoardSpeed)},
        {"net", set("net", 3), contact(kNetSpeed)},
        {"floor", set("floor", 4), contact(kFloorSpeed)},
        {"pole", set("pole", 3), contact(kPoleSpeed)},
        {"whoosh", set("woof", 2), 1.0},
        {"count-down", {"Sounds/count_down"}, 1.0},
        {"ready-go", {"Sounds/ready_go"}, 1.0},
        {"goal", {"Sounds/goal"}, 1.0},
        {"game over", {"Sounds/game_over"}, 1.0},
        {"pass level", {"Sounds/pass_level"}, 1.0},
        {"new record", {"Sounds/new_record"}, 1.0},
    };
}

// The mean momentary maximum of a source's clips (in LUFS, averaged as loudness).
double momentaryOf(const Source& source) {
    double sum = 0.0;
    for (const std::string& clip : source.clips) {
        const Played sound = played(clip, source.volume);
        EXPECT_FALSE(sound.channels.empty()) << clip;
        if (sound.channels.empty())
            return -200.0;
        sum += levelsOf(sound).momentaryMaxLufs;
    }
    return sum / double(source.clips.size());
}

class MixLevelsTest : public ::testing::Test {
  protected:
    MixLevelsTest() {
        engine::Resources::setRoot(QUARZO_ASSETS_DIR);
        engine::ClipLoader::clearCache();
    }
};

Channel sine(int rate, double hz, double amplitude, double seconds) {
    Channel out(std::size_t(seconds * rate));
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<float>(amplitude *
                                    std::sin(2.0 * std::numbers::pi * hz * double(i) / rate));
    return out;
}

// The meter the mix is judged by reads the recommendation's reference tone right, at both rates,
// and its block and gating rules hold.
TEST(LoudnessMeterTest, ReadsReferenceTonesAndGatesSilence) {
    for (int rate : {44100, 48000}) {
        const Meter meter(rate);
        const Channel tone = sine(rate, 997.0, 1.0, 3.0);
        const Levels mono = meter.measure({&tone});
        EXPECT_NEAR(mono.momentaryMaxLufs, -3.01, 0.05) << rate;
        EXPECT_NEAR(mono.integratedLufs, -3.01, 0.05) << rate;
        EXPECT_NEAR(mono.peakDb, 0.0, 0.01) << rate;
        EXPECT_NEAR(mono.rmsDb, -3.01, 0.02) << rate;
        EXPECT_NEAR(meter.measure({&tone, &tone}).integratedLufs, 0.0, 0.05) << "two channels";

        // A 100 ms beep is judged over a 400 ms block: 6 dB under the held tone.
        const Channel beep = sine(rate, 997.0, 1.0, 0.1);
        EXPECT_NEAR(meter.measure({&beep}).momentaryMaxLufs, -9.03, 0.1) << rate;

        // Silence between two stretches of tone is gated out of the integrated value (ungated,
        // 4 s of tone in 10 s would read 4 LU lower); only the blocks straddling its edges count.
        Channel gapped = sine(rate, 997.0, 0.1, 2.0);
        gapped.resize(std::size_t(6 * rate), 0.0f);
        const Channel tail = sine(rate, 997.0, 0.1, 2.0);
        gapped.insert(gapped.end(), tail.begin(), tail.end());
        EXPECT_NEAR(meter.measure({&gapped}).integratedLufs, -23.01, 0.5) << rate;
    }
}

TEST_F(MixLevelsTest, MusicSitsAboutSixLuUnderTheEffects) {
    std::vector<double> effects;
    for (const Source& source : gameEffects())
        effects.push_back(momentaryOf(source));
    std::vector<double> sorted = effects;
    std::sort(sorted.begin(), sorted.end());
    const std::size_t n = sorted.size();
    const double effectLevel = (sorted[(n - 1) / 2] + sorted[n / 2]) / 2.0;  // the median

    for (const char* track : {"Music/menu_loop", "Music/game_loop"}) {
        const Played music = played(track, ZavBmgController::kMusicVolume);
        ASSERT_FALSE(music.channels.empty()) << track;
        const double level = levelsOf(music).momentaryMaxLufs;
        EXPECT_NEAR(effectLevel - level, 6.0, 1.5)
            << track << " at " << level << " LUFS, the effects at " << effectLevel;
    }
    // In a game, a ball dropping through the net stands out of the in-game music.
    const double inGame =
        levelsOf(played("Music/game_loop", ZavBmgController::kMusicVolume)).momentaryMaxLufs;
    EXPECT_GE(effects[2] - inGame, 3.0) << "the net at " << effects[2] << " LUFS";
}

TEST_F(MixLevelsTest, NoSourcePeaksNearFullScaleAsPlayed) {
    const double hardest = contact(kHardestContactSpeed);
    struct Case {
        Source source;
        double ceilingDb;
    };
    const Case cases[] = {
        // Files: nothing above -1 dBFS, the headroom of the effects levelled loudest.
        {{"chimes",
          {"Sounds/goal", "Sounds/goal_clear", "Sounds/goal_clear_special", "Sounds/bonus_open",
           "Sounds/new_record", "Sounds/game_over", "Sounds/pass_level", "Sounds/ready_go",
           "Sounds/get_coins", "Sounds/button", "Sounds/ball_in_wind"},
          1.0},
         -1.0},
        {{"music", {"Music/menu_loop", "Music/game_loop"}, 1.0}, -1.0},
        // As played: the hardest contacts of a game keep their headroom.
        {{"ring", set("ring", 4), hardest}, -1.0},
        {{"board", set("board", 3), hardest}, -1.0},
        {{"net", set("net", 3), hardest}, -1.0},
        {{"floor", set("floor", 4), hardest}, -1.0},
        {{"pole", set("pole", 3), hardest}, -1.0},
        // Every throw whooshes and the count-down ticks each second: both stay soft.
        {{"whoosh", set("woof", 2), 1.0}, -5.0},
        {{"count-down", {"Sounds/count_down"}, 1.0}, -6.0},
    };
    for (const Case& c : cases)
        for (const std::string& clip : c.source.clips) {
            const Played sound = played(clip, c.source.volume);
            ASSERT_FALSE(sound.channels.empty()) << clip;
            EXPECT_LE(levelsOf(sound).peakDb, c.ceilingDb) << clip << " (" << c.source.name << ")";
        }
}

// RMS in dB of the mono clip between two times in seconds.
double windowDb(const Channel& samples, int rate, double from, double to) {
    const auto begin = std::min(samples.size(), std::size_t(from * rate));
    const auto end = std::min(samples.size(), std::size_t(to * rate));
    double sum = 0.0;
    for (std::size_t i = begin; i < end; ++i)
        sum += double(samples[i]) * samples[i];
    return end > begin ? gainToDb(std::sqrt(sum / double(end - begin))) : -200.0;
}

TEST_F(MixLevelsTest, CountDownBeepRisesThenDiesAwayWithoutClicks) {
    const Played beep = played("Sounds/count_down", 1.0);
    ASSERT_EQ(beep.channels.size(), 1u);
    const Channel& s = beep.channels[0];
    const int rate = beep.sampleRate;
    const double length = double(s.size()) / rate;
    ASSERT_GT(length, 0.06);

    // The loudest 5 ms stretch, looked for over the whole beep.
    double loudest = -200.0, loudestAt = 0.0;
    for (double t = 0.0; t + 0.005 <= length; t += 0.0025) {
        const double db = windowDb(s, rate, t, t + 0.005);
        if (db > loudest)
            loudest = db, loudestAt = t;
    }
    EXPECT_LT(loudestAt, 0.04) << "the beep peaks early, then decays";
    EXPECT_LE(windowDb(s, rate, 0.0, 0.001), loudest - 12.0) << "a soft attack, no click";
    // Not a held tone: each later stretch is quieter than the one before it.
    double previous = loudest;
    for (double t = loudestAt + 0.02; t + 0.01 <= length; t += 0.02) {
        const double db = windowDb(s, rate, t, t + 0.01);
        EXPECT_LT(db, previous - 1.0) << "at " << t << " s";
        previous = db;
    }
    EXPECT_LE(windowDb(s, rate, length - 0.005, length), loudest - 30.0) << "it fades to nothing";
}

}  // namespace
