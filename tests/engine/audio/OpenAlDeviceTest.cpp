/*
 * Plays voices through OpenAL's null output, so that voice states, gains and clip uploads can be
 * checked without a sound card. The driver is chosen in the environment during static
 * initialisation, before the fixture opens a device for each test. If the device cannot be opened,
 * the test is skipped, not failed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "engine/audio/OpenAlAudioDevice.h"

using namespace engine;

namespace {

// OpenAL Soft's output that needs no sound card; read when the library first opens a device.
const bool kNullDriver = setenv("ALSOFT_DRIVERS", "null", 1) == 0;

// Makes a mono ramp that repeats every 100 samples, from -5000 up to 4900. Five seconds give
// 220500 samples, long enough that a voice does not run out during a test.
std::shared_ptr<AudioClip> toneClip(double seconds) {
    std::vector<std::int16_t> samples(std::size_t(seconds * 44100));
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::int16_t((i % 100) * 100 - 5000);
    return std::make_shared<AudioClip>("tone", 44100, 1, std::move(samples));
}

class OpenAlDeviceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(kNullDriver);
        std::string error;
        device = OpenAlAudioDevice::open(error);
        if (!device)
            GTEST_SKIP() << "OpenAL null output unavailable: " << error;
    }
    std::unique_ptr<OpenAlAudioDevice> device;
};

TEST_F(OpenAlDeviceTest, VoiceGoesThroughPlayPauseResumeAndStop) {
    const auto clip = toneClip(5.0);
    const VoiceId voice = device->play(clip, {1.0f, 1.0f, false});
    ASSERT_NE(voice, 0u);
    EXPECT_EQ(device->state(voice), VoiceState::Playing);
    device->pause(voice);
    EXPECT_EQ(device->state(voice), VoiceState::Paused);
    device->resume(voice);
    EXPECT_EQ(device->state(voice), VoiceState::Playing);
    device->stop(voice);
    EXPECT_EQ(device->state(voice), VoiceState::Ended);
    device->stop(voice);  // a second stop of an ended voice is harmless
}

TEST_F(OpenAlDeviceTest, GainsAboveOneAreNotCapped) {
    const auto clip = toneClip(5.0);
    const VoiceId voice = device->play(clip, {3.75f, 0.85f, false});
    EXPECT_FLOAT_EQ(device->sourceGain(voice), 3.75f);
    device->change(voice, {0.0f, 1.0f, false});
    EXPECT_FLOAT_EQ(device->sourceGain(voice), 0.0f);
}

TEST_F(OpenAlDeviceTest, AClipIsUploadedOnceAndReleasedWhenNothingHoldsIt) {
    auto clip = toneClip(5.0);
    const VoiceId a = device->play(clip, {});
    const VoiceId b = device->play(clip, {});
    EXPECT_EQ(device->uploadedClips(), 1u);
    device->stop(a);
    device->stop(b);
    // The test's own pointer has to go as well as both voices, and the upload is gone after the
    // next tick, even one of zero seconds.
    clip.reset();
    device->tick(0.0);
    EXPECT_EQ(device->uploadedClips(), 0u);
}

}  // namespace
