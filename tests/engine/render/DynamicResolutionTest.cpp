#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/render/DynamicResolution.h"

using engine::DynamicResolution;

namespace {

// Runs of frame times (milliseconds, each held for `frames` frames) against a 16.7 ms budget,
// with the scale expected once each run has been fed. Work at a lower scale is given as the
// renderer would report it, so the table reads as what a frame costs at that moment.
struct FrameRun {
    double ms;
    int frames;
    float scaleAfter;
};

struct Case {
    const char* name;
    std::vector<FrameRun> runs;
};

TEST(DynamicResolutionTest, FrameTimeSequencesGiveTheseScales) {
    const Case cases[] = {
        {"frames within budget stay at full size", {{12.0, 200, 1.0f}}},
        {"one slow frame in a window moves nothing", {{12.0, 7, 1.0f}, {40.0, 1, 1.0f}}},
        {"slightly over budget drops to under the aim", {{18.0, 8, 0.85f}}},
        {"far over budget drops to what fits at once", {{34.0, 8, 0.6f}}},
        {"never below the floor", {{80.0, 8, 0.5f}, {60.0, 80, 0.5f}}},
        // 0.85 -> 0.95 would make 12 ms frames 15 ms: over the 14.2 ms aim, so it stays.
        {"no climb while the step up would not fit", {{18.0, 8, 0.85f}, {12.0, 400, 0.85f}}},
        // Room at the next scale: three windows in a row, then one step.
        {"climbs one step after three windows of room",
         {{18.0, 8, 0.85f}, {9.0, 23, 0.85f}, {9.0, 1, 0.95f}}},
        {"a window without room starts the count again",
         {{18.0, 8, 0.85f}, {9.0, 16, 0.85f}, {15.0, 8, 0.85f}, {9.0, 16, 0.85f}, {9.0, 8, 0.95f}}},
        // A scene that costs 30 ms at full size and a quarter of that at half: the scale finds
        // its level and holds it, with no swing back to a size that ran over.
        {"settles instead of oscillating", {{30.0, 8, 0.65f}, {12.7, 800, 0.65f}}},
    };
    for (const Case& c : cases) {
        DynamicResolution resolution;
        int run = 0;
        for (const FrameRun& r : c.runs) {
            for (int i = 0; i < r.frames; ++i)
                resolution.addFrame(r.ms);
            EXPECT_FLOAT_EQ(resolution.scale(), r.scaleAfter) << c.name << ", run " << run;
            ++run;
        }
    }
}

// A frame time that follows the scale (a fixed part and a part paid per pixel) never makes the
// scale swing: after it settles, no more changes for the rest of the run.
TEST(DynamicResolutionTest, AFrameCostThatFollowsTheScaleSettlesAndStays) {
    for (double perPixelMs : {10.0, 20.0, 30.0, 45.0}) {
        DynamicResolution resolution;
        std::vector<float> scales;
        for (int frame = 0; frame < 3000; ++frame) {
            const float s = resolution.scale();
            const float next = resolution.addFrame(4.0 + perPixelMs * s * s);
            if (next != s)
                scales.push_back(next);
        }
        ASSERT_LE(scales.size(), 4u) << perPixelMs;
        for (std::size_t i = 1; i < scales.size(); ++i)
            EXPECT_LT(scales[i], scales[i - 1]) << perPixelMs << ": went back up after a drop";
        const float s = resolution.scale();
        EXPECT_LE(4.0 + perPixelMs * s * s, 1000.0 / 60.0 + 1e-9) << perPixelMs;
    }
}

TEST(DynamicResolutionTest, AForcedScaleHoldsWhateverTheFrames) {
    DynamicResolution resolution;
    resolution.force(0.5f);
    for (double ms : {2.0, 50.0, 2.0})
        for (int i = 0; i < 100; ++i)
            EXPECT_FLOAT_EQ(resolution.addFrame(ms), 0.5f);
    resolution.force(0.2f);
    EXPECT_FLOAT_EQ(resolution.scale(), 0.5f) << "clamped to the floor";
    resolution.force(0.0f);
    EXPECT_FALSE(resolution.forced());
    EXPECT_FLOAT_EQ(resolution.scale(), 1.0f);
}

}  // namespace
