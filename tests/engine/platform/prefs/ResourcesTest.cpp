/*
 * Checks that Resources finds texts and images below the assets root by a path without extension,
 * and refuses paths that lead out of it. The fixture writes a small assets folder, makes it the
 * static root and resets the root afterwards; the last test turns to the shipped assets instead.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "engine/platform/Resources.h"

namespace {

namespace fs = std::filesystem;
using engine::Resources;

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::random_device device;
        root_ = fs::temp_directory_path() / ("quarzo-res-" + std::to_string(device()));
        write("Config/StageData.json", "{\"StageData\": []}");
        write("Notes/readme.txt", "plain");
        write("Notes/both.json", "json");
        write("Notes/both.txt", "txt");
        write("Ball/broken.png", "not a png");
        write("secret.json", "outside");
        Resources::setRoot((root_ / "assets").string());
    }
    void TearDown() override {
        Resources::setRoot({});
        std::error_code ignored;
        fs::remove_all(root_, ignored);
    }
    void write(const std::string& name, const std::string& text) {
        // secret.json lands beside the assets folder, not in it, so a path that climbs out would
        // meet a real file.
        fs::path p = name == "secret.json" ? root_ / name : root_ / "assets" / name;
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << text;
    }
    fs::path root_;
};

// Notes/both exists with both extensions, so its text shows which one was tried first.
TEST_F(ResourcesTest, TextResourcesTakeJsonThenTxt) {
    struct Case {
        const char* path;
        const char* text;  // null: not found
    } cases[] = {
        {"Config/StageData", "{\"StageData\": []}"},
        {"Config/StageData.json", "{\"StageData\": []}"},
        {"Notes/readme", "plain"},
        {"Notes/both", "json"},
        {"Config/Missing", nullptr},
        {"Config", nullptr},  // a folder is not a resource
    };
    for (const Case& c : cases) {
        auto text = Resources::loadText(c.path);
        if (c.text) {
            // ASSERT, not EXPECT, because the next line dereferences the result.
            ASSERT_TRUE(text) << c.path;
            EXPECT_EQ(*text, c.text) << c.path;
        } else {
            EXPECT_FALSE(text) << c.path;
        }
    }
}

TEST_F(ResourcesTest, PathsThatLeaveTheAssetsFolderAreRefused) {
    // ../secret.json names a file that exists, so an empty result there comes from the refusal and
    // not from a missing file.
    for (const char* path :
         {"../secret", "../secret.json", "Config/../../secret", "/etc/passwd", ""})
        EXPECT_FALSE(Resources::loadText(path)) << path;
    EXPECT_TRUE(Resources::isSafePath("Config/StageData"));
    // Two dots inside a file name are no step to the parent folder, so a plain search for ".."
    // would refuse too much.
    EXPECT_TRUE(Resources::isSafePath("Ball/ball..01"));
}

TEST_F(ResourcesTest, NonImageBytesAreNotAnImage) {
    // The first file exists but holds text, the second does not exist; both give an empty result.
    EXPECT_FALSE(Resources::loadImage("Ball/broken"));
    EXPECT_FALSE(Resources::loadImage("Ball/none"));
}

TEST(ResourcesAssets, TheShippedBallSpriteDecodesAsARoundSprite) {
    // There is no fixture here, so the test sets and resets the static root itself.
    Resources::setRoot(QUARZO_ASSETS_DIR);
    auto image = Resources::loadImage("Ball/ball_01");
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 256);
    EXPECT_EQ(image->height, 256);
    EXPECT_EQ(image->pixel(0, 0)[3], 0);        // transparent corner
    EXPECT_EQ(image->pixel(128, 128)[3], 255);  // opaque ball
    Resources::setRoot({});
}

}  // namespace
