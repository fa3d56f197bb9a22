/*
 * Checks that a device identifier is created once, stored in a file and reused, and that the basic
 * device facts are available. Each identifier test works in its own temporary directory and
 * removes it at the end.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/platform/DeviceInfo.h"

using engine::DeviceInfo;

namespace {

// The process id keeps test processes running at the same time apart, and clearing the directory
// first drops files left by an earlier run.
std::filesystem::path freshDirectory(const std::string& name) {
    const auto dir = std::filesystem::temp_directory_path() /
                     ("quarzo-device-" + name + "-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// Reads one word, up to the first whitespace, so a trailing newline is not returned; a file that
// cannot be opened gives an empty string.
std::string fileText(const std::filesystem::path& file) {
    std::ifstream in(file);
    std::string text;
    in >> text;
    return text;
}

TEST(DeviceInfoTest, IdentifierIsMadeOnceAndKeptInTheDirectory) {
    const auto dir = freshDirectory("keep");
    const std::string id = DeviceInfo::uniqueIdentifierIn(dir.string());
    EXPECT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos);
    EXPECT_EQ(fileText(dir / "device_id"), id);
    EXPECT_EQ(DeviceInfo::uniqueIdentifierIn(dir.string()), id);
    std::filesystem::remove_all(dir);
}

TEST(DeviceInfoTest, StoredIdentifierIsReadBackAndADamagedOneReplaced) {
    const auto kept = freshDirectory("stored");
    // The temporary stream closes at the end of the statement, so the file is complete before it
    // is read. Its trailing newline must not become part of the identifier.
    std::ofstream(kept / "device_id") << "0123456789abcdef0123456789abcdef\n";
    EXPECT_EQ(DeviceInfo::uniqueIdentifierIn(kept.string()), "0123456789abcdef0123456789abcdef");

    const auto damaged = freshDirectory("damaged");
    std::ofstream(damaged / "device_id") << "not-an-id";
    const std::string id = DeviceInfo::uniqueIdentifierIn(damaged.string());
    EXPECT_EQ(id.size(), 32u);
    // The replacement must also be written back, or the next call would give another identifier.
    EXPECT_EQ(fileText(damaged / "device_id"), id);
    std::filesystem::remove_all(kept);
    std::filesystem::remove_all(damaged);
}

TEST(DeviceInfoTest, TwoDevicesGetDifferentIdentifiers) {
    // Separate directories play the part of separate devices.
    const auto a = freshDirectory("a");
    const auto b = freshDirectory("b");
    EXPECT_NE(DeviceInfo::uniqueIdentifierIn(a.string()),
              DeviceInfo::uniqueIdentifierIn(b.string()));
    std::filesystem::remove_all(a);
    std::filesystem::remove_all(b);
}

TEST(DeviceInfoTest, FactsAreFilled) {
    EXPECT_FALSE(DeviceInfo::model().empty());
    EXPECT_EQ(DeviceInfo::screenWidth(), 720);
    EXPECT_EQ(DeviceInfo::screenHeight(), 1280);
    EXPECT_NE(DeviceInfo::appVersion().find('.'), std::string::npos);
}

}  // namespace
