/*
 * Checks how an audio source drives its voices, by reading back the gain, pitch, position and
 * state that a null device records. The fixture gives the device to the engine's audio subsystem
 * and keeps a raw pointer to inspect it. Time moves only when run() advances the manual clock and
 * steps a frame, so positions can be compared with exact durations.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSubsystem.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

using namespace engine;

namespace {

// The rate of 1000 frames a second keeps the arithmetic plain: 0.25 s becomes 250 frames, and each
// frame holds one sample per channel.
std::shared_ptr<AudioClip> silentClip(const std::string& name, double seconds, int channels = 1) {
    const std::size_t frames = std::size_t(seconds * 1000);
    return std::make_shared<AudioClip>(name, 1000, channels,
                                       std::vector<std::int16_t>(frames * channels, 0));
}

class AudioSourceTest : public ::testing::Test {
  protected:
    AudioSourceTest() {
        auto null = std::make_unique<NullAudioDevice>();
        // Taken before the move, which leaves the unique_ptr empty.
        device = null.get();
        engine.addSubsystem<AudioSubsystem>(std::move(null));
        source = &GameObject::create("speaker").addComponent<AudioSource>();
    }
    // Frames of 0.1 s; the device hears real (unscaled) time.
    void run(double seconds) {
        // The small tolerance absorbs rounding: ten additions of 0.1 give slightly less than 1.0,
        // which would otherwise let run(1.0) take an eleventh frame.
        for (double t = 0; t < seconds - 1e-9; t += 0.1) {
            engine.manualClock()->advance(0.1);
            engine.frame();
        }
    }
    const NullAudioDevice::Voice& onlyVoice() const {
        const auto live = device->liveVoices();
        // EXPECT does not end the test, so with no live voice it is at(0) that throws instead of
        // reading past the end.
        EXPECT_EQ(live.size(), 1u);
        return *device->voice(live.at(0));
    }

    Engine engine;
    NullAudioDevice* device = nullptr;
    AudioSource* source = nullptr;
    std::shared_ptr<AudioClip> shortClip = silentClip("click", 0.25);
    std::shared_ptr<AudioClip> longClip = silentClip("fanfare", 3.0);
};

TEST_F(AudioSourceTest, OneShotGainIsSourceVolumeTimesScaleAndFollowsVolumeChanges) {
    struct Case {
        float volume;
        float scale;
        float gain;
    };
    // Volume is clamped to [0, 1]; the scale is not (the ball plays contacts up to 3.75).
    const Case cases[] = {{1.0f, 3.75f, 3.75f},
                          {0.5f, 2.0f, 1.0f},
                          {0.0f, 3.0f, 0.0f},
                          {1.7f, 1.0f, 1.0f},
                          {-0.2f, 1.0f, 0.0f}};
    for (const Case& c : cases) {
        // The clip lasts 3 s and no time passes between cases, so without this the previous voice
        // would still be live and onlyVoice() would find two.
        source->stop();
        source->setVolume(c.volume);
        source->playOneShot(longClip, c.scale);
        EXPECT_FLOAT_EQ(onlyVoice().settings.gain, c.gain) << c.volume << " x " << c.scale;
    }
}

TEST_F(AudioSourceTest, MutingTheSourceSilencesWhatAlreadyPlaysAndUnmutingRestoresIt) {
    source->setVolume(0.0f);
    source->playOneShot(longClip, 2.0f);
    run(0.5);
    EXPECT_TRUE(source->isPlaying()) << "a muted one-shot still plays";
    EXPECT_FLOAT_EQ(onlyVoice().settings.gain, 0.0f);

    source->setVolume(1.0f);
    EXPECT_FLOAT_EQ(onlyVoice().settings.gain, 2.0f) << "audible at once, with its own scale";
    // Five frames of 0.1 s passed while muted, so the position shows that the voice kept advancing
    // at zero gain.
    EXPECT_NEAR(onlyVoice().position, 0.5, 1e-6) << "not restarted";
}

TEST_F(AudioSourceTest, PitchAppliesToTheClipAndToOneShots) {
    source->setClip(longClip);
    source->play();
    source->playOneShot(longClip, 1.0f);
    source->setPitch(0.85f);
    for (VoiceId voice : device->liveVoices())
        EXPECT_FLOAT_EQ(device->voice(voice)->settings.pitch, 0.85f);
    // One second at pitch 0.85 moves each voice 0.85 s into its clip.
    run(1.0);
    for (VoiceId voice : device->liveVoices())
        EXPECT_NEAR(device->voice(voice)->position, 0.85, 1e-6) << "a lower pitch plays slower";
}

TEST_F(AudioSourceTest, OneShotsOverlapAndEndOnTheirOwn) {
    source->playOneShot(shortClip);
    source->playOneShot(shortClip);
    source->playOneShot(longClip);
    EXPECT_EQ(device->liveVoices().size(), 3u);
    // Three frames reach 0.3 s, past the 0.25 s clips but well within the 3 s one.
    run(0.3);
    EXPECT_EQ(device->liveVoices().size(), 1u) << "the short ones are over";
    EXPECT_TRUE(source->isPlaying());
    run(3.0);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(device->liveVoices().empty());
}

TEST_F(AudioSourceTest, PlayRestartsTheClipButLeavesOneShotsAlone) {
    source->setClip(longClip);
    source->play();
    source->playOneShot(longClip);
    run(1.0);
    // The clip was started before the one-shot, and the test relies on live voices being listed in
    // starting order: the front is the clip's voice, and after the second play() the back is its
    // replacement.
    const VoiceId first = device->liveVoices().front();
    source->play();
    EXPECT_EQ(device->voice(first), nullptr) << "the earlier play was stopped";
    ASSERT_EQ(device->liveVoices().size(), 2u);
    EXPECT_DOUBLE_EQ(device->voice(device->liveVoices().back())->position, 0.0);
}

TEST_F(AudioSourceTest, LoopingClipKeepsPlayingAndANonLoopingOneEnds) {
    source->setClip(shortClip);
    source->setLoop(true);
    source->play();
    // Four times the clip's 0.25 s, so only looping can keep it playing.
    run(1.0);
    EXPECT_TRUE(source->isPlaying());
    source->setLoop(false);
    // Longer than one full pass of 0.25 s, so the clip ends wherever in the loop it stood when
    // looping was turned off.
    run(0.3);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(AudioSourceTest, PauseHoldsEverythingAndStopEndsEverything) {
    source->setClip(longClip);
    source->play();
    source->playOneShot(longClip);
    source->pause();
    EXPECT_FALSE(source->isPlaying());
    run(1.0);
    for (VoiceId voice : device->liveVoices()) {
        EXPECT_EQ(device->state(voice), VoiceState::Paused);
        EXPECT_DOUBLE_EQ(device->voice(voice)->position, 0.0) << "paused voices do not advance";
    }
    source->unPause();
    EXPECT_TRUE(source->isPlaying());
    source->stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(device->liveVoices().empty());
}

TEST_F(AudioSourceTest, DeactivatingOrDestroyingTheObjectStopsItsSounds) {
    source->setClip(longClip);
    // A looping clip cannot run out by itself, so the silence below must come from the
    // deactivation.
    source->setLoop(true);
    source->play();
    source->gameObject().setActive(false);
    EXPECT_TRUE(device->liveVoices().empty());

    source->gameObject().setActive(true);
    source->playOneShot(longClip);
    GameObject::destroy(&source->gameObject());
    // Destruction is checked after one frame; 0.1 s is far too short for the 3 s one-shot to have
    // finished on its own.
    run(0.1);
    EXPECT_TRUE(device->liveVoices().empty());
}

TEST_F(AudioSourceTest, PlayingNothingIsLoggedAndHarmless) {
    std::vector<std::string> lines;
    auto previous = Log::setCapture([&](std::string_view line) { lines.emplace_back(line); });
    source->play();
    source->playOneShot(nullptr, 1.0f);
    // The capture holds a reference to the local lines, so the previous one is put back before the
    // test returns.
    Log::setCapture(previous);
    EXPECT_TRUE(device->liveVoices().empty());
    // One line comes from play() without a clip, the other from the null one-shot.
    EXPECT_EQ(lines.size(), 2u);
    EXPECT_FALSE(source->isPlaying());
}

}  // namespace
