/*
 * Opens the output device with OpenAL kept from real drivers, and checks the fallback to a silent
 * device and its single log line.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/audio/Audio.h"
#include "engine/audio/NullAudioDevice.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

// A driver list naming no real driver leaves OpenAL with no output at all.
const bool kNoDriver = setenv("ALSOFT_DRIVERS", "no-such-driver", 1) == 0;

TEST(NoOutputTest, TheGameRunsSilentAndSaysSoOnce) {
    ASSERT_TRUE(kNoDriver);
    std::vector<std::string> lines;
    auto previous = Log::setCapture([&](std::string_view line) { lines.emplace_back(line); });
    std::unique_ptr<AudioDevice> device = audio::openOutputDevice();
    // Put back before the assertions: a failing ASSERT returns at once and would leave a capture
    // writing to a dead local vector.
    Log::setCapture(previous);
    ASSERT_TRUE(device);
    EXPECT_NE(dynamic_cast<NullAudioDevice*>(device.get()), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("runs silent"), std::string::npos) << lines[0];
}

}  // namespace
