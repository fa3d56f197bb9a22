/*
 * Checks how ClipLoader turns resource paths into clips, using the sound files under
 * QUARZO_ASSETS_DIR. The decoder, the resource root, the clip cache and the log capture are static
 * state shared by the whole test program, so the fixture sets them all before each test and puts
 * the capture and decoder back afterwards. Lines logged during a test gather in the fixture, where
 * a test can count them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/audio/ClipLoader.h"
#include "engine/core/Log.h"
#include "engine/platform/Resources.h"

using namespace engine;

namespace {

class ClipLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ClipLoader::setDecoder(nullptr);
        Resources::setRoot(QUARZO_ASSETS_DIR);
        // A clip kept from an earlier test might already be decoded, and the check that a fresh
        // one is not would then fail.
        ClipLoader::clearCache();
        // The lambda holds this, so TearDown must take the capture out again before the fixture is
        // destroyed.
        previous = Log::setCapture([this](std::string_view line) { lines.emplace_back(line); });
    }
    void TearDown() override {
        Log::setCapture(previous);
        ClipLoader::setDecoder(nullptr);
    }
    std::vector<std::string> lines;
    Log::Capture previous;
};

TEST_F(ClipLoaderTest, ResolvesResourcePathsToTheShippedFiles) {
    struct Case {
        const char* path;
        int channels;
        double minSeconds;
    };
    // A path may leave out its extension, as ring_1 does, or give it, as button.wav does. The
    // lengths are lower bounds, not exact values.
    const Case cases[] = {
        {"Sounds/ring_1", 1, 0.2}, {"Sounds/button.wav", 1, 0.03}, {"Music/menu_loop", 2, 16.0}};
    for (const Case& c : cases) {
        const auto clip = ClipLoader::load(c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_EQ(clip->channels(), c.channels) << c.path;
        EXPECT_EQ(clip->sampleRate(), 44100) << c.path;
        EXPECT_GT(clip->length(), c.minSeconds) << c.path;
    }
    // This compares pointers, so it holds only when both calls return the same clip object.
    EXPECT_EQ(ClipLoader::load("Sounds/ring_1"), ClipLoader::load("Sounds/ring_1")) << "cached";
    EXPECT_EQ(ClipLoader::load("Sounds/ring_1")->name(), "ring_1");
}

// A clip is made from its file's header and decodes when its samples are first read: the
// length it gave before must be the one its samples have, for a WAV and for Ogg Vorbis.
TEST_F(ClipLoaderTest, AClipDecodesOnFirstReadToTheLengthItsHeaderGave) {
    for (const char* path :
         {"Sounds/ring_1", "Sounds/goal", "Music/menu_loop", "Music/game_loop"}) {
        const auto clip = ClipLoader::load(path);
        ASSERT_TRUE(clip) << path;
        EXPECT_FALSE(clip->decoded()) << path;
        // Must be read before samples(), which decodes the clip and could replace the figure taken
        // from the header.
        const std::size_t headerFrames = clip->frames();
        const auto& samples = clip->samples();
        EXPECT_TRUE(clip->decoded()) << path;
        // The vector counts a value per channel: 1000 frames of a stereo clip make 2000 samples.
        EXPECT_EQ(samples.size(), headerFrames * static_cast<std::size_t>(clip->channels()))
            << path;
        EXPECT_EQ(clip->frames(), headerFrames) << path;
        EXPECT_NE(std::count(samples.begin(), samples.end(), std::int16_t{0}),
                  static_cast<std::ptrdiff_t>(samples.size()))
            << path << ": not silence";
        EXPECT_EQ(&clip->samples(), &samples) << path << ": decoded once";
    }
}

TEST_F(ClipLoaderTest, AMissingFileGivesNoClipAndOneLogLine) {
    EXPECT_EQ(ClipLoader::load("Sounds/no_such_sound"), nullptr);
    EXPECT_EQ(ClipLoader::load("Sounds/no_such_sound"), nullptr);
    EXPECT_EQ(lines.size(), 1u);
}

TEST_F(ClipLoaderTest, PathsOutsideTheAssetsAreRefused) {
    EXPECT_EQ(ClipLoader::load("../assets/Sounds/ring_1"), nullptr);
    EXPECT_EQ(ClipLoader::load(std::string(QUARZO_ASSETS_DIR) + "/Sounds/ring_1.wav"), nullptr);
}

TEST_F(ClipLoaderTest, AnInstalledDecoderServesEveryLoad) {
    // Returns 80 silent frames at 8000 Hz whatever it is given. The shipped clips checked above
    // have 44100 Hz, so the rate tells which decoder made a clip.
    struct FixedDecoder : ClipDecoder {
        std::vector<std::string> exts{".wav"};
        int calls = 0;
        const std::vector<std::string>& extensions() const override { return exts; }
        std::shared_ptr<AudioClip> decode(const std::string&, const std::string& name,
                                          std::string&) override {
            ++calls;
            return std::make_shared<AudioClip>(name, 8000, 1, std::vector<std::int16_t>(80, 0));
        }
    };
    auto decoder = std::make_unique<FixedDecoder>();
    // Taken before the move, since the loader owns the decoder from then on. It stays valid while
    // that decoder is installed, which is until TearDown.
    FixedDecoder* raw = decoder.get();
    ClipLoader::setDecoder(std::move(decoder));
    const auto clip = ClipLoader::load("Sounds/goal");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate(), 8000);
    EXPECT_EQ(raw->calls, 1);
    EXPECT_EQ(ClipLoader::load("Music/game_loop"), nullptr) << "it reads no .ogg";
}

}  // namespace
